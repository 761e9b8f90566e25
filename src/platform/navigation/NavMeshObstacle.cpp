/*
 * Gives the obstacle's box in world space as an upright box with a yaw, and registers the obstacle
 * with the scene's NavMesh while it is enabled. Without a BoxCollider, WorldShape falls back to a
 * unit box at the object's origin.
 */
#include "platform/navigation/NavMeshObstacle.h"
#include <cmath>
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Transform.h"
#include "platform/navigation/NavMesh.h"
#include "platform/physics/BoxCollider.h"

NavMeshObstacle::Shape NavMeshObstacle::WorldShape() const {
    Shape s;
    glm::vec3 center(0.0f), size(1.0f);
    if (const BoxCollider* box = gameObject().GetComponent<BoxCollider>()) {
        center = box->center();
        size = box->size();
    }
    const Transform& t = transform();
    s.center = t.TransformPoint(center);
    const glm::vec3 scale = t.lossyScale();
    const glm::vec3 half = glm::abs(size * scale) * 0.5f;
    const glm::vec3 fwd = t.rotation() * glm::vec3(0, 0, 1);
    const glm::vec3 up = t.rotation() * glm::vec3(0, 1, 0);
    // The limit allows a lean of about 2.5 degrees.
    if (up.y > 0.999f) {
        // Turned about the vertical only: an upright box.
        s.halfExtents = half;
        // Measured from +z towards +x: facing +z gives 0, facing +x gives a quarter turn.
        s.yawRadians = std::atan2(fwd.x, fwd.z);
    } else {
        // Tilted: the upright box around it.
        const glm::mat3 r = glm::mat3_cast(t.rotation());
        glm::vec3 e(0.0f);
        // Column i is the box's own axis in world space. A half size of 1 on each axis, tilted 45
        // degrees about x, reaches 1.41 up.
        for (int i = 0; i < 3; ++i) e += glm::abs(r[i]) * half[i];
        s.halfExtents = e;
        s.yawRadians = 0;
    }
    return s;
}

void NavMeshObstacle::OnEnable() {
    if (NavMesh* nav = NavMesh::Of(scene())) nav->Register(this);
}

void NavMeshObstacle::OnDisable() {
    if (NavMesh* nav = NavMesh::Of(scene())) nav->Unregister(this);
}
