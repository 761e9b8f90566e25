// A character of the power cut's scenery that takes up the extinguisher pose when it touches one.
#pragma once
#include "platform/Component.h"
#include "platform/Ref.h"

class Animator;

class AnimatorExtinguisher : public Component {
public:
    Ref<Animator> myPlayerAnimator;
    void OnTriggerEnter(Collider& other) override;
};
