// A box-shaped collider, sized in the object's local units.
#pragma once
#include "platform/physics/Collider.h"

class BoxCollider : public Collider {
public:
    glm::vec3 size() const { return _size; }
    void SetSize(const glm::vec3& s);

private:
    btCollisionShape* CreateShape() const override;
    glm::vec3 _size{1.0f};
};
