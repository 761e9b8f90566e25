/*
 * Stores the radius, announces the change and allocates a Bullet sphere on request.
 */
#include "platform/physics/SphereCollider.h"
#include <btBulletCollisionCommon.h>

void SphereCollider::SetRadius(float r) {
    _radius = r;
    ShapeChanged();
}

btCollisionShape* SphereCollider::CreateShape() const { return new btSphereShape(std::max(_radius, 1e-4f)); }
