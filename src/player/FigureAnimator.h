// Moves the simple character figure's limbs from the animator's "walk", "speed" and "surf" parameters.
#pragma once
#include "platform/Component.h"
#include "platform/Ref.h"

class Animator;
class GameObject;
class Transform;

class FigureAnimator : public Component {
public:
    Ref<Animator> animator;
    Transform* body = nullptr;
    Transform* leftArm = nullptr;
    Transform* rightArm = nullptr;
    Transform* leftLeg = nullptr;
    Transform* rightLeg = nullptr;
    Ref<GameObject> board;
    // Limb swing at full walking speed, degrees.
    float swing = 38.0f;
    // Steps per second per unit of the "speed" parameter.
    float stepRate = 0.22f;

    void Update() override;
    float Phase() const { return _phase; }

private:
    float _phase = 0.0f;
    float _idleTime = 0.0f;
    float _blend = 0.0f;
};
