/*
 * Jumps to jumpPoint with a tween and keeps the animator in step: "jump" fires at the start,
 * "swim" when the tween completes.
 */
#include "production/BotOnStorage.h"
#include "core/DebugX.h"
#include "platform/Animator.h"
#include "platform/Transform.h"
#include "platform/tween/Tweens.h"

namespace {
const glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
}

BotOnStorage::~BotOnStorage() { _jump.Kill(); }

void BotOnStorage::JumpInStorage() {
    if (!jumpPoint) return;
    // A jump still running is dropped, so two tweens never move the bot at once.
    _jump.Kill();
    _jump = DOJump(transform(), jumpPoint->position(), jumpPower, 1, jumpDuration);
    _jump.SetLink(*this).OnComplete([this] {
        DebugX::ColorMessage("SetAnimatorTrigger(\"swim\")", kWhite);
        if (Animator* a = selfAnimator.Get()) a->SetTrigger("swim");
    });
    if (Animator* a = selfAnimator.Get()) a->SetTrigger("jump");
    DebugX::ColorMessage("SetAnimatorTrigger(\"jump\")", kWhite);
}
