// The animation driver of one look: turns walking, idling, speed and surfing into animator parameters.
#pragma once
#include "platform/Ref.h"

class Animator;

class VisualModule {
public:
    Ref<Animator> animator;
    float maxSpeedMoveAnimation = 2.0f;

    void MoveAnimation();
    void IdleAnimation();
    void SetSpeedMoveAnimation(float speed);
    void SurfAnimation(bool isActive);
};
