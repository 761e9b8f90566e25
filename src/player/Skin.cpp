/*
 * Walks a selectable look between its start place and the select position, and passes colour and
 * stage choices on to its stages. IsSelected tells which of the two places was requested last, so
 * a repeated request starts no second walk. Init must run before the look moves, because the way
 * back ends at the position stored there.
 */
#include "player/Skin.h"
#include "platform/Animator.h"
#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/tween/Tweens.h"
#include "player/SkinStage.h"

void Skin::Init() { _startPosition = transform().position(); }

void Skin::SetColor(int colorNumber) {
    for (const Ref<SkinStage>& stage : skinStages)
        if (SkinStage* s = stage.Get()) s->SetColor(colorNumber);
}

void Skin::ActivateSkinStage(int stageNumber) {
    // A number outside the list deactivates all stages.
    for (std::size_t i = 0; i < skinStages.size(); ++i)
        if (SkinStage* s = skinStages[i].Get()) s->SetActive(static_cast<int>(i) == stageNumber);
}

void Skin::MoveOnSelectPosition(float delay) {
    _moveOnSelectPositionSequence.Kill();
    // Delay 0 is the first tap: the look sets off in the same frame.
    if (delay <= 0.0f) {
        WalkToSelectPosition();
        return;
    }
    Ref<Skin> self(this);
    _moveOnSelectPositionSequence = Tweens::Sequence();
    _moveOnSelectPositionSequence.AppendInterval(delay).AppendCallback([self] {
        if (Skin* s = self.Get()) s->WalkToSelectPosition();
    });
}

void Skin::WalkToSelectPosition() {
    if (IsSelected || !selectPosition) return;
    IsSelected = true;
    SetAnimationSpeed(selectSkinSpeedAnimation);
    Move(selectPosition->position());
}

void Skin::MoveOnStartPosition() {
    // Cancelled even when the look is not selected yet; otherwise a delayed walk would still set
    // off after this call.
    _moveOnSelectPositionSequence.Kill();
    if (!IsSelected) return;
    IsSelected = false;
    // Walks back facing the camera.
    SetAnimationSpeed(-selectSkinSpeedAnimation);
    Move(_startPosition);
}

void Skin::SetActive(bool isActive) { gameObject().SetActive(isActive); }

void Skin::SetParent(Transform* parent) { transform().SetParent(parent, true); }

void Skin::SetPosition(Transform* target) {
    if (!target) return;
    transform().SetPosition(target->position());
    transform().SetEulerAngles(target->eulerAngles());
}

void Skin::Move(glm::vec3 position) {
    _isMove = true;
    visualModule.MoveAnimation();
    // Killed before the new walk starts, or the old tween's completion would switch to idle
    // halfway through it.
    _moveTweener.Kill();
    Ref<Skin> self(this);
    _moveTweener = DOMove(transform(), position, moveOnPositionDuration).SetEase(Ease::Linear).OnComplete([self] {
        Skin* s = self.Get();
        if (!s) return;
        s->_isMove = false;
        s->visualModule.IdleAnimation();
    });
}

void Skin::StopMove() {
    if (!_isMove) return;
    // A killed tween does not run its completion, so the flag and the idle animation are set here.
    _moveTweener.Kill();
    _isMove = false;
    visualModule.IdleAnimation();
}

void Skin::SetAnimationSpeed(float speed) {
    if (Animator* a = visualModule.animator.Get()) a->SetFloat("speed", speed);
}

void Skin::OnDestroy() {
    _moveTweener.Kill();
    _moveOnSelectPositionSequence.Kill();
}
