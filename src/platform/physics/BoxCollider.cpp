#include "platform/physics/BoxCollider.h"
#include <btBulletCollisionCommon.h>

void BoxCollider::SetSize(const glm::vec3& s) {
    _size = s;
    ShapeChanged();
}

btCollisionShape* BoxCollider::CreateShape() const {
    const glm::vec3 h = glm::max(_size * 0.5f, glm::vec3(1e-4f));
    auto* shape = new btBoxShape(btVector3(h.x, h.y, h.z));
    // Small boxes (coins) keep their true size: the margin would otherwise swell them.
    shape->setMargin(std::min(0.04f, std::min(h.x, std::min(h.y, h.z)) * 0.5f));
    return shape;
}
