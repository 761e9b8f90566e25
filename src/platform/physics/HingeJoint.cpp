/*
 * Holds a hinge's settings and the unbent pose of its connected body, and registers the joint with
 * the scene's PhysicsWorld while enabled. Each setter goes through Changed, which raises the
 * version and marks the world dirty.
 */
#include "platform/physics/HingeJoint.h"
#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/Scene.h"
#include "platform/physics/PhysicsWorld.h"

HingeJoint::~HingeJoint() {
    if (_world) _world->Unregister(this);
}

void HingeJoint::Changed() {
    ++_version;
    if (_world) _world->MarkDirty(true);
}

void HingeJoint::SetConnectedBody(Rigidbody* body) {
    _connectedBody = body;
    // Passing null clears only this flag; the old rest pose stays stored but no longer counts as
    // set.
    _hasRest = body != nullptr;
    if (body) {
        const Transform& self = transform();
        const Transform& other = body->transform();
        const glm::quat inv = glm::inverse(self.rotation());
        // The world offset is turned into this object's frame, without its scale: if this object
        // is turned 90 degrees about y, a body 1 unit along world +x is stored as (0, 0, 1).
        _restPosition = inv * (other.position() - self.position());
        _restRotation = inv * other.rotation();
        // The new pose is the zero of the bend, so the old angle and rate no longer apply.
        _angle = 0;
        _angularSpeed = 0;
    }
    Changed();
}
void HingeJoint::SetAnchor(const glm::vec3& a) {
    _anchor = a;
    Changed();
}
void HingeJoint::SetAxis(const glm::vec3& a) {
    _axis = a;
    Changed();
}
void HingeJoint::SetUseSpring(bool value) {
    _useSpring = value;
    Changed();
}
void HingeJoint::SetSpring(const JointSpring& s) {
    _spring = s;
    Changed();
}
void HingeJoint::SetUseLimits(bool value) {
    _useLimits = value;
    Changed();
}
void HingeJoint::SetLimits(const JointLimits& l) {
    _limits = l;
    Changed();
}
void HingeJoint::SetSolver(HingeSolver s) {
    _solver = s;
    Changed();
}

void HingeJoint::OnEnable() {
    if (PhysicsWorld* w = PhysicsWorld::Of(scene())) w->Register(this);
}

void HingeJoint::OnDisable() {
    if (_world) _world->Unregister(this);
}
