/*
 * Builds tweens that move, scale, turn or hop a transform. Each shortcut picks a property and an
 * interpolation kind, and the calls meet in one helper that creates the tween in the engine and
 * links it to the transform's game object. Look-at and jump tweens then pass their extra settings
 * through the new tween's id. No state is kept here; the returned handle refers to a tween held by
 * the engine.
 */
#include "platform/tween/Tweens.h"

#include "platform/GameObject.h"
#include "platform/Transform.h"

namespace {
Tween Make(Transform& t, TweenEngine::Property p, TweenEngine::Kind k, const glm::vec4& end, float duration) {
    Tween tween(TweenEngine::CreateTransform(t, p, k, end, duration));
    tween.SetLink(t.gameObject());
    return tween;
}
// From 0 to 270 degrees on one axis, Fast turns by -90 and FastBeyond360 by +270.
TweenEngine::Kind RotateKind(RotateMode mode) {
    return mode == RotateMode::Fast ? TweenEngine::Kind::EulerFast : TweenEngine::Kind::EulerBeyond;
}
}  // namespace

Tween DOMove(Transform& t, const glm::vec3& end, float duration) {
    return Make(t, TweenEngine::Property::Position, TweenEngine::Kind::Lerp, glm::vec4(end, 0), duration);
}
Tween DOLocalMove(Transform& t, const glm::vec3& end, float duration) {
    return Make(t, TweenEngine::Property::LocalPosition, TweenEngine::Kind::Lerp, glm::vec4(end, 0), duration);
}
Tween DOScale(Transform& t, const glm::vec3& end, float duration) {
    return Make(t, TweenEngine::Property::LocalScale, TweenEngine::Kind::Lerp, glm::vec4(end, 0), duration);
}
// One factor fills all three axes, so 2 becomes (2, 2, 2).
Tween DOScale(Transform& t, float end, float duration) { return DOScale(t, glm::vec3(end), duration); }
Tween DORotate(Transform& t, const glm::vec3& endEuler, float duration, RotateMode mode) {
    return Make(t, TweenEngine::Property::Rotation, RotateKind(mode), glm::vec4(endEuler, 0), duration);
}
Tween DOLocalRotate(Transform& t, const glm::vec3& endEuler, float duration, RotateMode mode) {
    return Make(t, TweenEngine::Property::LocalRotation, RotateKind(mode), glm::vec4(endEuler, 0), duration);
}
Tween DOLookAt(Transform& t, const glm::vec3& towards, float duration, const glm::vec3& up) {
    // The end value here is a point, not Euler angles as in the other rotation shortcuts.
    Tween tween = Make(t, TweenEngine::Property::Rotation, TweenEngine::Kind::LookAt, glm::vec4(towards, 0), duration);
    TweenEngine::SetLookUp(tween.Id(), up);
    return tween;
}
Tween DOJump(Transform& t, const glm::vec3& end, float jumpPower, int numJumps, float duration) {
    Tween tween = Make(t, TweenEngine::Property::Position, TweenEngine::Kind::Jump, glm::vec4(end, 0), duration);
    // CreateTransform has no parameters for the hops, so they are set before the handle is
    // returned.
    TweenEngine::SetJump(tween.Id(), jumpPower, numJumps);
    return tween;
}
Tween DOLocalJump(Transform& t, const glm::vec3& endLocal, float jumpPower, int numJumps, float duration) {
    Tween tween =
        Make(t, TweenEngine::Property::LocalPosition, TweenEngine::Kind::Jump, glm::vec4(endLocal, 0), duration);
    TweenEngine::SetJump(tween.Id(), jumpPower, numJumps);
    return tween;
}
