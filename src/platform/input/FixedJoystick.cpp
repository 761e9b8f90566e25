/*
 * Merges pointer, keys and script into one stick with a single start and end of movement. Each
 * source sets its own direction and held flag, then calls Press or ReleaseIfIdle, which check
 * _wasHeld so that events fire only when the stick as a whole is taken or let go. Directions are
 * stored before Press, so a listener already reads the new value.
 */
#include "platform/input/FixedJoystick.h"
#include "platform/GameObject.h"

namespace {
glm::vec2 ClampLength(glm::vec2 v) {
    const float len = glm::length(v);
    return len > 1.0f ? v / len : v;
}
}  // namespace

glm::vec2 FixedJoystick::DirectionFromDrag(glm::vec2 c, glm::vec2 pixel, float r, float deadZone) {
    if (r <= 0) return glm::vec2(0.0f);
    // Centre (270, 800), radius 80 and a pixel at (270, 760) give (0, 0.5).
    const glm::vec2 d = ClampLength(glm::vec2(pixel.x - c.x, c.y - pixel.y) / r);
    return glm::length(d) < deadZone ? glm::vec2(0.0f) : d;
}

// The pointer wins over a script, and a script over the keys; letting go of one falls back to the
// next still held.
glm::vec2 FixedJoystick::Direction() const {
    if (_pointerHeld) return _pointerDir;
    if (_scriptHeld) return _scriptDir;
    if (_keysHeld) return _keyDir;
    return glm::vec2(0.0f);
}

void FixedJoystick::Press() {
    if (_wasHeld) return;
    _wasHeld = true;
    if (!_touched) {
        _touched = true;
        OnFirstTouch.Invoke();
    }
    OnStartMove.Invoke();
}

void FixedJoystick::ReleaseIfIdle() {
    if (!_wasHeld || IsHeld()) return;
    _wasHeld = false;
    // The input reads zero before anyone hears the release.
    _pointerDir = _keyDir = _scriptDir = glm::vec2(0.0f);
    OnEndMove.Invoke();
}

void FixedJoystick::ReleaseAll() {
    _pointerHeld = _keysHeld = _scriptHeld = false;
    ReleaseIfIdle();
}

bool FixedJoystick::PointerDown(glm::vec2 pixel) {
    if (!isActiveAndEnabled()) return false;
    _pointerHeld = true;
    _pointerDir = DirectionFromDrag(centre, pixel, radius, deadZone);
    Press();
    return true;
}

void FixedJoystick::PointerMove(glm::vec2 pixel) {
    if (_pointerHeld) _pointerDir = DirectionFromDrag(centre, pixel, radius, deadZone);
}

void FixedJoystick::PointerUp() {
    if (!_pointerHeld) return;
    _pointerHeld = false;
    _pointerDir = glm::vec2(0.0f);
    ReleaseIfIdle();
}

void FixedJoystick::SetKeyAxis(glm::vec2 axis) {
    const bool held = axis.x != 0 || axis.y != 0;
    // Only a press is refused while inactive; a release still gets through, so the keys cannot
    // stay held.
    if (held && !isActiveAndEnabled()) return;
    _keyDir = ClampLength(axis);
    // The same held state means only the direction changed, so no event is due.
    if (held == _keysHeld) return;
    _keysHeld = held;
    if (held) Press();
    else ReleaseIfIdle();
}

void FixedJoystick::InjectDirection(glm::vec2 direction) {
    if (!isActiveAndEnabled()) return;
    _scriptDir = ClampLength(direction);
    _scriptHeld = true;
    Press();
}

void FixedJoystick::InjectRecordedDirection(glm::vec2 direction) {
    if (!isActiveAndEnabled()) return;
    _scriptDir = direction;
    _scriptHeld = true;
    Press();
}

void FixedJoystick::InjectRelease() {
    if (!_scriptHeld) return;
    _scriptHeld = false;
    _scriptDir = glm::vec2(0.0f);
    ReleaseIfIdle();
}

void FixedJoystick::SetActive(bool isActive) {
    // Released first, so OnEndMove is raised before the object is switched off.
    if (!isActive) ReleaseAll();
    gameObject().SetActive(isActive);
}

void FixedJoystick::OnDisable() { ReleaseAll(); }
