// Pieces cut ahead of time, kept hidden until SetPhysics blows them apart.
#pragma once
#include <memory>
#include <vector>
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/physics/Rigidbody.h"
#include "production/ObjectData.h"

namespace Game::FreakObjects {

class DestroyedObject : public Component {
public:
    // The pre-cut pieces.
    std::vector<std::shared_ptr<ObjectData>> objects;
    float explosionRadius = 10.0f;
    float explosionForce = 5.0f;
    float upwardsModifier = 1.0f;
    ForceMode forceMode = ForceMode::VelocityChange;
    // Where the blast comes from; this object when absent.
    Ref<GameObject> explosionCenter;

    // The object the pieces wait under (the parent of the first piece still there).
    GameObject* PiecesParent() const;
    void SetObjects(std::vector<std::shared_ptr<ObjectData>> pieces) { objects = std::move(pieces); }
    // Shows the pieces where this object stands, pushes them apart and hides this object.
    // False, with nothing changed, when there are no pieces to show.
    bool SetPhysics();
};

}  // namespace Game::FreakObjects
