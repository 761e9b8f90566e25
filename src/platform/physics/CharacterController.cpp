/*
 * Moves a character by handing its displacement to the physics world's sweep and keeping the
 * resulting ground flag and velocity. SimpleMove adds gravity through _fallSpeed, which carries
 * over between calls; Move leaves that speed alone.
 */
#include "platform/physics/CharacterController.h"
#include <algorithm>
#include <btBulletCollisionCommon.h>
#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/physics/PhysicsWorld.h"

void CharacterController::SetRadius(float r) {
    _radius = std::max(r, 1e-3f);
    ShapeChanged();
}

void CharacterController::SetHeight(float h) {
    _height = h;
    ShapeChanged();
}

btCollisionShape* CharacterController::CreateShape() const {
    return new btCapsuleShape(_radius, std::max(_height - 2 * _radius, 0.0f));
}

bool CharacterController::SimpleMove(const glm::vec3& speed) {
    const float dt = Time::deltaTime();
    // No game time has passed, so nothing moves and the last ground state still holds.
    if (dt <= 0) return _isGrounded;
    const glm::vec3 g = world() ? world()->gravity() : glm::vec3(0, -9.81f, 0);
    _fallSpeed += g.y * dt;
    MoveInternal(glm::vec3(speed.x * dt, _fallSpeed * dt, speed.z * dt), dt);
    // Fall speed must not pile up while standing. The next call still starts with a small downward
    // step, which lets the sweep find the floor again.
    if (_isGrounded) _fallSpeed = 0;
    return _isGrounded;
}

void CharacterController::Move(const glm::vec3& motion) {
    const float dt = Time::deltaTime();
    MoveInternal(motion, dt);
}

void CharacterController::MoveInternal(const glm::vec3& motion, float dt) {
    // Without a world, or switched off, the motion is applied in full with no collision.
    if (!world() || !isActiveAndEnabled()) {
        transform().Translate(motion);
        _isGrounded = false;
        _velocity = dt > 0 ? motion / dt : glm::vec3(0.0f);
        return;
    }
    bool grounded = false, hit = false;
    const glm::vec3 moved = world()->SweepCharacter(*this, motion, &grounded, &hit);
    _isGrounded = grounded;
    _velocity = dt > 0 ? moved / dt : glm::vec3(0.0f);
}
