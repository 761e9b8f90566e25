#include "content/ShatterOnTouch.h"
#include "content/Debris.h"
#include "platform/GameObject.h"
#include "platform/physics/Collider.h"

using Game::FreakObjects::MeshDestroy;

void ShatterOnTouch::OnTriggerEnter(Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    ++_inside;
    MeshDestroy* c = cutter.Get();
    GameObject* whole = c && c->meshFilter ? &c->meshFilter->gameObject() : nullptr;
    if (!whole || !whole->activeInHierarchy()) return;
    // Always from the whole object: the pieces of the last time are gone.
    c->_isDestroyed = false;
    c->DestroyMesh();
    if (whole->activeSelf()) return;  // refused: it stays whole
    Debris::FadeAway(c->newObjects, nullptr, debrisSeconds, fadeSeconds);
    StartRoutine(ComeBack(whole));
}

void ShatterOnTouch::OnTriggerExit(Collider& other) {
    if (other.gameObject().CompareTag("Player") && _inside > 0) --_inside;
}

Routine ShatterOnTouch::ComeBack(Ref<GameObject> whole) {
    co_await WaitForSeconds(debrisSeconds + fadeSeconds + returnSeconds);
    // Not out of thin air around someone's feet.
    co_await WaitUntil([this] { return _inside == 0; });
    if (GameObject* go = whole.Get()) go->SetActive(true);
}
