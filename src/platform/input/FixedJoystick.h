// The on-screen joystick at the bottom centre: a finger (mouse or touch) dragged from its
// centre, the movement keys, or a script gives a direction of length at most 1.
#pragma once
#include <glm/glm.hpp>
#include "platform/Component.h"
#include "platform/Event.h"

class FixedJoystick : public Component {
public:
    // Screen layout in pixels from the top-left corner; the window sets it from its size.
    glm::vec2 centre{270.0f, 800.0f};
    float radius = 80.0f;
    // Drags shorter than this fraction of the radius read as zero.
    float deadZone = 0.0f;

    Event<> OnStartMove;
    Event<> OnEndMove;
    Event<> OnFirstTouch;

    // Each component from -1 to 1, length at most 1, zero when released.
    glm::vec2 Direction() const;
    bool IsHeld() const { return _pointerHeld || _keysHeld || _scriptHeld; }
    bool PointerHeld() const { return _pointerHeld; }
    // Where the knob is drawn, in pixels.
    glm::vec2 KnobPosition() const { return centre + glm::vec2(_pointerDir.x, -_pointerDir.y) * radius; }

    // Switches the joystick object; switching it off while held releases it as a lifted finger does.
    void SetActive(bool isActive);

    // A finger or the mouse: returns false (not taken) while the joystick is off.
    bool PointerDown(glm::vec2 pixel);
    void PointerMove(glm::vec2 pixel);
    void PointerUp();
    // The movement keys as an axis (x right, y up); zero means no key held.
    void SetKeyAxis(glm::vec2 axis);
    // Scripts: hold the stick at (x, y) (clamped to length 1), then let go.
    void InjectDirection(glm::vec2 direction);
    void InjectRelease();
    // A replay's stick: exactly the direction the game read when it was recorded (clamping it
    // again could move it by a rounding step and the replay would drift).
    void InjectRecordedDirection(glm::vec2 direction);
    // Pure mapping from a drag to a direction; screen y grows downwards, the stick's up is +y.
    static glm::vec2 DirectionFromDrag(glm::vec2 centre, glm::vec2 pixel, float radius, float deadZone = 0.0f);

    void OnDisable() override;

private:
    void Press();
    void ReleaseIfIdle();
    void ReleaseAll();

    glm::vec2 _pointerDir{0.0f};
    glm::vec2 _keyDir{0.0f};
    glm::vec2 _scriptDir{0.0f};
    bool _pointerHeld = false;
    bool _keysHeld = false;
    bool _scriptHeld = false;
    bool _wasHeld = false;
    bool _touched = false;
};
