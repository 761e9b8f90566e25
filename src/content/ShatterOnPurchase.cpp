/*
 * Listens to a building's OnBuy from Awake to OnDestroy and, at the first purchase, swaps the
 * whole object for its pieces, either bursting or removed at once.
 */
#include "content/ShatterOnPurchase.h"
#include "content/Debris.h"
#include "persistence/SavingManager.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"

using Game::FreakObjects::DestroyedObject;

void ShatterOnPurchase::Awake() {
    if (Building* b = building.Get()) _onBuy = b->OnBuy.Subscribe([this] { Shatter(); });
}

void ShatterOnPurchase::OnDestroy() {
    // The handler holds a bare this, so it must not outlive the component.
    if (Building* b = building.Get(); b && _onBuy) b->OnBuy.Unsubscribe(_onBuy);
    _onBuy = 0;
}

void ShatterOnPurchase::Shatter() {
    // Raised again by later upgrades: the object breaks once.
    DestroyedObject* pieces = breakable.Get();
    if (_shattered || !pieces) return;
    _shattered = true;
    GameObject* parent = pieces->PiecesParent();
    if (!parent) return;
    const SavingManager* saving = SavingManager::Instance();
    if (saving && saving->IsLoading()) {
        pieces->gameObject().SetActive(false);
        scene().Destroy(parent);
        return;
    }
    // The fade starts only if the pieces were really set loose.
    if (!pieces->SetPhysics()) return;
    Debris::FadeAway(pieces->objects, parent, debrisSeconds, fadeSeconds);
}
