// An upright capsule that walks: slides along walls and floors, falls under gravity, never tunnels.
#pragma once
#include "platform/physics/Collider.h"

class CharacterController : public Collider {
public:
    float radius() const { return _radius; }
    void SetRadius(float r);
    float height() const { return _height; }
    void SetHeight(float h);
    // Surfaces steeper than this (degrees) count as walls, not floor.
    float slopeLimit = 45;

    // Walks at `speed` (units per second; its vertical part is ignored) for one step of game
    // time, adding gravity while airborne.
    bool SimpleMove(const glm::vec3& speed);
    // Moves by a displacement, sliding along what it meets; no gravity.
    void Move(const glm::vec3& motion);

    bool isGrounded() const { return _isGrounded; }
    // Actual velocity of the last move (units per second).
    glm::vec3 velocity() const { return _velocity; }

private:
    btCollisionShape* CreateShape() const override;
    void MoveInternal(const glm::vec3& motion, float dt);

    float _radius = 0.5f;
    float _height = 2.0f;
    float _fallSpeed = 0;
    bool _isGrounded = false;
    glm::vec3 _velocity{0.0f};
};
