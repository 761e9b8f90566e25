#include "content/ShatterOnPurchase.h"
#include "core/Extansions.h"
#include "persistence/SavingManager.h"
#include "platform/GameObject.h"
#include "platform/Material.h"
#include "platform/MeshRenderer.h"
#include "platform/Scene.h"
#include "platform/tween/Tweens.h"

using Game::FreakObjects::DestroyedObject;

void ShatterOnPurchase::Awake() {
    if (Building* b = building.Get()) _onBuy = b->OnBuy.Subscribe([this] { Shatter(); });
}

void ShatterOnPurchase::OnDestroy() {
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
    if (!pieces->SetPhysics()) return;
    // The pieces share the object's look, so one fade takes them all; then they are gone.
    Ref<GameObject> debris = parent;
    Sequence fade = Tweens::Sequence();
    fade.AppendInterval(debrisSeconds);
    for (const auto& piece : pieces->objects) {
        MeshRenderer* r = piece ? piece->renderer.Get() : nullptr;
        if (!r) continue;
        bool first = true;
        for (const auto& m : r->materials) {
            if (!m) continue;
            Tween t = Extansions::SetDissolve(*m, false, fadeSeconds);
            if (first) fade.Append(t);
            else fade.Join(t);
            first = false;
        }
        break;
    }
    fade.AppendCallback([debris] {
        if (GameObject* go = debris.Get()) go->scene().Destroy(go);
    });
    fade.SetLink(*parent);
}
