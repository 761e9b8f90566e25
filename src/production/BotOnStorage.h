// A decorative bot of the money pool: jumps into the pool and swims.
#pragma once
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/tween/Tween.h"

class Animator;
class Transform;

class BotOnStorage : public Component {
public:
    Ref<Animator> selfAnimator;
    Transform* jumpPoint = nullptr;
    float jumpPower = 1.0f;
    float jumpDuration = 1.0f;

    ~BotOnStorage() override;
    void JumpInStorage();
    bool IsJumping() const { return _jump.IsActive(); }

private:
    Tween _jump;
};
