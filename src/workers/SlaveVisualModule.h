// A bot's looks: its figure and the animator parameters its walk drives.
#pragma once
#include "platform/Ref.h"

class Animator;
class GameObject;

class SlaveVisualModule {
public:
    Ref<Animator> animator;
    Ref<GameObject> visual;
    float maxSpeedMoveAnimation = 20.0f;

    void MoveAnimation();
    void IdleAnimation();
    void SetSpeedMoveAnimation(float speed);
    void SetActive(bool isActive);
};
