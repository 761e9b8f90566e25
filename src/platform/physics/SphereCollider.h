// A sphere-shaped collider.
#pragma once
#include "platform/physics/Collider.h"

class SphereCollider : public Collider {
public:
    float radius() const { return _radius; }
    void SetRadius(float r);

private:
    // The shape's radius is at least 1e-4, though radius() returns the raw value.
    btCollisionShape* CreateShape() const override;
    float _radius = 0.5f;
};
