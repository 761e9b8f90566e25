/*
 * Keeps a body's settings and velocities on the component and passes them on to the Bullet body
 * when there is one. Settings changes raise a version number and mark the world dirty, while
 * velocities go straight into the simulated body. Forces and torques become velocity changes in
 * ToDelta and are applied through the velocity setters. Kinematic bodies and bodies posed by a
 * spring chain ignore forces and report the stored velocities.
 */
#include "platform/physics/Rigidbody.h"
#include <algorithm>
#include <btBulletDynamicsCommon.h>
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/physics/PhysicsWorld.h"

namespace {
btVector3 Bt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
glm::vec3 Glm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
}  // namespace

Rigidbody::~Rigidbody() {
    if (_world) _world->Unregister(this);
}

void Rigidbody::Changed() {
    ++_settingsVersion;
    if (_world) _world->MarkDirty();
}

void Rigidbody::SetMass(float m) {
    // Zero and negative masses become 1e-7, so the inverse mass in ToDelta stays finite.
    _mass = std::max(m, 1e-7f);
    Changed();
}
void Rigidbody::SetIsKinematic(bool value) {
    // Setting the same value again leaves the version alone and does not dirty the world.
    if (_isKinematic == value) return;
    _isKinematic = value;
    Changed();
}
void Rigidbody::SetUseGravity(bool value) {
    if (_useGravity == value) return;
    _useGravity = value;
    Changed();
}
void Rigidbody::SetDrag(float d) {
    _drag = std::max(d, 0.0f);
    Changed();
}
void Rigidbody::SetAngularDrag(float d) {
    _angularDrag = std::max(d, 0.0f);
    Changed();
}
void Rigidbody::SetConstraints(int flags) {
    _constraints = flags;
    Changed();
}
void Rigidbody::SetContinuousCollision(bool value) {
    if (_continuous == value) return;
    _continuous = value;
    Changed();
}

glm::vec3 Rigidbody::velocity() const {
    // The solver's value counts only while it moves the body; for a chain link, _velocity is what
    // SpringChain::Step last wrote.
    if (_body && !_isKinematic && !_drivenByChain) return Glm(_body->getLinearVelocity());
    return _velocity;
}

void Rigidbody::SetVelocity(const glm::vec3& v) {
    // Stored even without a Bullet body, so velocity() returns it until one exists.
    _velocity = v;
    if (_body && !_isKinematic && !_drivenByChain) {
        _body->setLinearVelocity(Bt(v));
        // A sleeping body would not move with its new velocity, so it is woken.
        _body->activate(true);
    }
}

glm::vec3 Rigidbody::angularVelocity() const {
    if (_body && !_isKinematic && !_drivenByChain) return Glm(_body->getAngularVelocity());
    return _angularVelocity;
}

void Rigidbody::SetAngularVelocity(const glm::vec3& w) {
    _angularVelocity = w;
    if (_body && !_isKinematic && !_drivenByChain) {
        _body->setAngularVelocity(Bt(w));
        _body->activate(true);
    }
}

// Forces act over one physics step; impulses and velocity changes at once.
glm::vec3 Rigidbody::ToDelta(const glm::vec3& v, ForceMode mode, bool angular) const {
    const float dt = Time::fixedDeltaTime();
    const float invMass = 1.0f / std::max(_mass, 1e-7f);
    // Turning uses the same small-ball inertia as a body without colliders when none is known.
    float invInertia = invMass / (0.4f * 0.25f * 0.25f);
    // Without a known inertia the estimate stays: mass 1 gives 1 / 0.025 = 40.
    if (angular && _body && _body->getInvInertiaDiagLocal().length2() > 0)
        invInertia = _body->getInvInertiaDiagLocal().x();
    const float inv = angular ? invInertia : invMass;
    switch (mode) {
        // With mass 2 and a step of 0.02 s, a force of 10 adds 10 * 0.5 * 0.02 = 0.1 to the
        // velocity.
        case ForceMode::Force: return v * inv * dt;
        case ForceMode::Acceleration: return v * dt;
        case ForceMode::Impulse: return v * inv;
        case ForceMode::VelocityChange: return v;
    }
    return v;
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    if (_isKinematic || _drivenByChain) return;
    SetVelocity(velocity() + ToDelta(force, mode, false));
}

void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode) {
    if (_isKinematic || _drivenByChain) return;
    SetAngularVelocity(angularVelocity() + ToDelta(torque, mode, true));
}

void Rigidbody::AddForceAtPosition(const glm::vec3& force, const glm::vec3& position, ForceMode mode) {
    if (_isKinematic || _drivenByChain) return;
    AddForce(force, mode);
    // The lever arm starts at the transform's position: a force (0,1,0) applied at offset (1,0,0)
    // gives the torque (0,0,1).
    AddTorque(glm::cross(position - transform().position(), force), mode);
}

void Rigidbody::AddExplosionForce(float force, const glm::vec3& position, float radius, float upwardsModifier,
                                  ForceMode mode) {
    if (_isKinematic || _drivenByChain) return;
    const glm::vec3 center = transform().position();
    // The blast seems to come from below its real centre, which throws things upward.
    const glm::vec3 origin = position - glm::vec3(0, upwardsModifier, 0);
    glm::vec3 dir = center - origin;
    // Range and falloff use the real blast centre; only the direction uses the lowered one.
    const float dist = glm::length(center - position);
    if (radius > 0 && dist > radius) return;
    const float len = glm::length(dir);
    // A body right at the apparent centre has no direction to go, so it is pushed straight up.
    dir = len > 1e-6f ? dir / len : glm::vec3(0, 1, 0);
    // Linear falloff: at distance 1 of radius 4, a force of 10 becomes 7.5. A radius of 0 or less
    // means full force at every distance.
    const float falloff = radius > 0 ? 1.0f - dist / radius : 1.0f;
    AddForce(dir * (force * falloff), mode);
}

bool Rigidbody::IsSleeping() const { return _body && !_body->isActive(); }

void Rigidbody::WakeUp() {
    if (_body) _body->activate(true);
}

void Rigidbody::OnEnable() {
    if (PhysicsWorld* w = PhysicsWorld::Of(scene())) w->Register(this);
}

void Rigidbody::OnDisable() {
    if (_world) _world->Unregister(this);
}
