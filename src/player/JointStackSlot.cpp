/*
 * Tracks whether one place of the column is taken and ties its body to the place below, so the
 * slots must be joined from the bottom up.
 */
#include "player/JointStackSlot.h"
#include "platform/GameObject.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/Rigidbody.h"
#include "player/JointSettings.h"

void JointStackSlot::SetAvaible() {
    available = true;
    item = nullptr;
}

void JointStackSlot::SetNotAvaible(IStackable* newItem) {
    available = false;
    item = newItem;
}

void JointStackSlot::CreateJoint(JointStackSlot* prevSlot, const JointSettings& jointSettings) {
    if (!prevSlot) {
        selfRigidbody->SetIsKinematic(true);
        return;
    }
    // Replaces the mass the column set, so the chain gets lighter upwards: with 300 at the base
    // and a divisor of 3.5, the next slots weigh about 85.7 and 24.5.
    selfRigidbody->SetMass(prevSlot->selfRigidbody->mass() / jointSettings.coefCangeMass);
    selfRigidbody->SetIsKinematic(false);
    // The hinge sits on the lower slot's object, so _hingeJoint points to a component of another
    // slot.
    HingeJoint* joint = prevSlot->position->gameObject().AddComponent<HingeJoint>();
    joint->SetConnectedBody(selfRigidbody);
    joint->SetUseLimits(true);
    JointLimits limits;
    limits.min = -jointSettings.maxLimit;
    limits.max = jointSettings.maxLimit;
    joint->SetLimits(limits);
    joint->SetAnchor({0, 0.5f, 0});
    joint->SetAxis(jointSettings.axis);
    joint->SetUseSpring(true);
    JointSpring spring;
    spring.spring = jointSettings.spring;
    spring.damper = jointSettings.damper;
    spring.targetPosition = 0;
    joint->SetSpring(spring);
    _hingeJoint = joint;
}
