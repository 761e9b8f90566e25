// An upright capsule collider: height is the full length including both caps.
#pragma once
#include "platform/physics/Collider.h"

class CapsuleCollider : public Collider {
public:
    float radius() const { return _radius; }
    float height() const { return _height; }
    void SetRadius(float r);
    void SetHeight(float h);

private:
    btCollisionShape* CreateShape() const override;
    float _radius = 0.5f;
    float _height = 2.0f;
};
