// A convex collider wrapped around a set of points (a mesh's vertices).
#pragma once
#include <vector>
#include "platform/physics/Collider.h"

class Mesh;

class MeshCollider : public Collider {
public:
    const std::vector<glm::vec3>& points() const { return _points; }
    void SetPoints(std::vector<glm::vec3> points);
    void SetMesh(const Mesh& mesh);

private:
    btCollisionShape* CreateShape() const override;
    std::vector<glm::vec3> _points;
};
