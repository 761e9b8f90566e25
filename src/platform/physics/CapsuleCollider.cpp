/*
 * Builds a Bullet capsule from the radius and full height, and reports size changes through
 * ShapeChanged.
 */
#include "platform/physics/CapsuleCollider.h"
#include <btBulletCollisionCommon.h>

void CapsuleCollider::SetRadius(float r) {
    _radius = r;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float h) {
    _height = h;
    ShapeChanged();
}

btCollisionShape* CapsuleCollider::CreateShape() const {
    const float r = std::max(_radius, 1e-4f);
    // Bullet wants the length between the cap centres: height 2 with radius 0.5 gives 1.
    return new btCapsuleShape(r, std::max(_height - 2 * r, 0.0f));
}
