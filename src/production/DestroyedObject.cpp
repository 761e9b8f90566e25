/*
 * Swaps a whole object for its pieces: their common parent is moved out, shown and pushed by an
 * explosion, then this object is switched off.
 */
#include "production/DestroyedObject.h"
#include "platform/Debug.h"
#include "platform/GameObject.h"

namespace Game::FreakObjects {

GameObject* DestroyedObject::PiecesParent() const {
    // The first piece with a parent decides, so all pieces must share one parent to be shown
    // together.
    for (const auto& piece : objects)
        if (GameObject* go = piece ? piece->gameObject() : nullptr)
            if (Transform* p = go->transform().parent()) return &p->gameObject();
    return nullptr;
}

bool DestroyedObject::SetPhysics() {
    GameObject* pieces = PiecesParent();
    if (!pieces) {
        Debug::LogWarning(name() + ": no pieces to break into");
        return false;
    }
    // The pieces have to leave first, or switching this object off below would hide them too.
    pieces->transform().SetParent(transform().parent(), true);
    pieces->SetActive(true);
    const GameObject* centreObject = explosionCenter.Get();
    const glm::vec3 centre = centreObject ? centreObject->transform().position() : transform().position();
    for (const auto& piece : objects)
        if (Rigidbody* rb = piece ? piece->rigidbody.Get() : nullptr)
            rb->AddExplosionForce(explosionForce, centre, explosionRadius, upwardsModifier, forceMode);
    gameObject().SetActive(false);
    return true;
}

}  // namespace Game::FreakObjects
