// A walkable floor: the top face of a box in its object's local units.
#pragma once
#include <glm/glm.hpp>
#include "platform/Component.h"

// Without a size of its own the box is the BoxCollider on the same object.
class NavMeshSurface : public Component {
public:
    void SetBox(const glm::vec3& center, const glm::vec3& size);
    // The four corners of the top face in world space, in the order that winds it upwards.
    void TopCorners(glm::vec3 out[4]) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    bool _hasBox = false;
    glm::vec3 _center{0.0f};
    glm::vec3 _size{1.0f};
};
