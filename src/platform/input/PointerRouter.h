// Sends a finger or the mouse to what is under it: the topmost canvas's button or panel first,
// the joystick when no canvas takes it. A button clicks when lifted over itself.
#pragma once
#include <glm/glm.hpp>
#include "platform/Ref.h"

class Scene;
class Button;
class FixedJoystick;
class GameObject;

class PointerRouter {
public:
    // Points are pixels of the game area, top-left origin (the canvases' screen space).
    void Down(Scene& scene, glm::vec2 point, FixedJoystick* joystick);
    void Move(glm::vec2 point);
    void Up(Scene& scene, glm::vec2 point);
    // A finger that went away without a lift (window lost, joystick hidden).
    void Cancel();

    // The button held down right now, if any (drawn pressed).
    Button* pressedButton() const { return _pressed.Get(); }
    bool onJoystick() const { return _joystick.Get() != nullptr; }

    // The object a tap at this point lands on across every canvas, topmost canvas first
    // (higher sorting order, then later in the scene); null when no canvas graphic is there.
    // `button` tells whether it is a button's object.
    static GameObject* TargetAt(Scene& scene, glm::vec2 point, bool& button);

private:
    Ref<Button> _pressed;
    Ref<FixedJoystick> _joystick;
};
