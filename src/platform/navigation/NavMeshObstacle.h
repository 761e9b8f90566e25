// A box the agents walk around: it carves its footprint (plus an agent's radius) out of the mesh while enabled.
#pragma once
#include <glm/glm.hpp>
#include "platform/Component.h"

// The box is the BoxCollider on the same object, placed where the object stands when the
// obstacle is enabled. Boxes that do not stand on a walkable floor (a floor itself, anything
// above head height) carve nothing.
class NavMeshObstacle : public Component {
public:
    struct Shape {
        glm::vec3 center{0.0f};
        glm::vec3 halfExtents{0.5f};
        float yawRadians = 0;
    };
    Shape WorldShape() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavMesh;
    unsigned int _ref = 0;
    bool _registered = false;
};
