// One item place of a stack column: a body hanging on a spring hinge from the place below.
#pragma once

class HingeJoint;
class IStackable;
class JointSettings;
class Rigidbody;
class Transform;

class JointStackSlot {
public:
    Transform* position = nullptr;  // the slot's own object, "StackSlot"
    bool available = true;
    IStackable* item = nullptr;
    HingeJoint* _hingeJoint = nullptr;
    Rigidbody* selfRigidbody = nullptr;

    void SetAvaible();
    void SetNotAvaible(IStackable* newItem);
    // Without a slot below this one is the column's fixed base.
    void CreateJoint(JointStackSlot* prevSlot, const JointSettings& jointSettings);
};
