#include "platform/physics/MeshCollider.h"
#include <btBulletCollisionCommon.h>
#include "platform/Mesh.h"

void MeshCollider::SetPoints(std::vector<glm::vec3> points) {
    _points = std::move(points);
    ShapeChanged();
}

void MeshCollider::SetMesh(const Mesh& mesh) { SetPoints(mesh.vertices); }

btCollisionShape* MeshCollider::CreateShape() const {
    auto* hull = new btConvexHullShape();
    for (const glm::vec3& p : _points) hull->addPoint(btVector3(p.x, p.y, p.z), false);
    // An empty mesh still gets a tiny body rather than an invalid shape.
    if (_points.empty()) hull->addPoint(btVector3(0, 0, 0), false);
    // The collision margin sits outside the points: keep it thin so the hull keeps the mesh's size.
    hull->setMargin(0.005f);
    hull->recalcLocalAabb();
    hull->optimizeConvexHull();
    return hull;
}
