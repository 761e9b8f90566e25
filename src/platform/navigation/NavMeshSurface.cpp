/*
 * Describes a floor by the four world-space corners of a box's top face, and registers it with the
 * scene's NavMesh while enabled. A box given through SetBox wins over the BoxCollider on the same
 * object; with neither, the default unit box is used.
 */
#include "platform/navigation/NavMeshSurface.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Transform.h"
#include "platform/navigation/NavMesh.h"
#include "platform/physics/BoxCollider.h"

void NavMeshSurface::SetBox(const glm::vec3& center, const glm::vec3& size) {
    _hasBox = true;
    _center = center;
    _size = size;
}

void NavMeshSurface::TopCorners(glm::vec3 out[4]) const {
    glm::vec3 center = _center, size = _size;
    if (!_hasBox)
        if (const BoxCollider* box = gameObject().GetComponent<BoxCollider>()) {
            center = box->center();
            size = box->size();
        }
    // In local units: size (4, 1, 6) around the origin puts the corners at x ±2, z ±3 and y 0.5,
    // before the transform scales and turns them.
    const glm::vec3 h = size * 0.5f;
    const Transform& t = transform();
    // Wound so that the face points up: (x0,z0), (x0,z1), (x1,z1), (x1,z0).
    out[0] = t.TransformPoint(center + glm::vec3(-h.x, h.y, -h.z));
    out[1] = t.TransformPoint(center + glm::vec3(-h.x, h.y, h.z));
    out[2] = t.TransformPoint(center + glm::vec3(h.x, h.y, h.z));
    out[3] = t.TransformPoint(center + glm::vec3(h.x, h.y, -h.z));
}

void NavMeshSurface::OnEnable() {
    if (NavMesh* nav = NavMesh::Of(scene())) nav->Register(this);
}

void NavMeshSurface::OnDisable() {
    if (NavMesh* nav = NavMesh::Of(scene())) nav->Unregister(this);
}
