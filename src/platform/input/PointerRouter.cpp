/*
 * Gives each pointer press to one taker: the front-most UI hit, or the joystick when no UI is
 * there. Down remembers the taker in _pressed or _joystick, never both, and Up finishes with it
 * and clears both. A hit on a plain graphic remembers nothing, so it swallows the whole press.
 */
#include "platform/input/PointerRouter.h"
#include <algorithm>
#include <vector>
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/input/FixedJoystick.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"

GameObject* PointerRouter::TargetAt(Scene& scene, glm::vec2 point, bool& button) {
    button = false;
    auto canvases = scene.FindObjectsOfType<Canvas>();
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder > b->sortingOrder; });
    // Among equal orders the later canvas draws on top, so it is asked first.
    for (std::size_t i = 0; i < canvases.size();) {
        std::size_t j = i;
        while (j < canvases.size() && canvases[j]->sortingOrder == canvases[i]->sortingOrder) ++j;
        // The stable sort keeps the found order among equals, so each run is turned round: orders
        // 0, 5a, 5b sort to 5a, 5b, 0 and end as 5b, 5a, 0.
        std::reverse(canvases.begin() + static_cast<std::ptrdiff_t>(i),
                     canvases.begin() + static_cast<std::ptrdiff_t>(j));
        i = j;
    }
    for (Canvas* canvas : canvases) {
        if (!canvas->enabled()) continue;
        const glm::vec2 cp = canvas->ScreenToCanvas(point);
        if (GameObject* target = canvas->TapTargetAt(cp)) {
            button = true;
            return target;
        }
        // A graphic that is no tap target still blocks the canvases behind it, with button left
        // false.
        if (Graphic* g = canvas->RaycastAt(cp)) return &g->gameObject();
    }
    return nullptr;
}

void PointerRouter::Down(Scene& scene, glm::vec2 point, FixedJoystick* joystick) {
    // Lets go of a press whose Up never came, so the old joystick does not stay held.
    Cancel();
    bool isButton = false;
    if (GameObject* target = TargetAt(scene, point, isButton)) {
        if (isButton) _pressed = target->GetComponent<Button>();
        return;
    }
    if (joystick && joystick->PointerDown(point)) _joystick = joystick;
}

void PointerRouter::Move(glm::vec2 point) {
    if (FixedJoystick* j = _joystick.Get()) j->PointerMove(point);
}

void PointerRouter::Up(Scene& scene, glm::vec2 point) {
    if (Button* b = _pressed.Get()) {
        bool isButton = false;
        // Pressed only if the release is over the same object; sliding off and back still counts.
        if (TargetAt(scene, point, isButton) == &b->gameObject()) b->Press();
    }
    _pressed = nullptr;
    if (FixedJoystick* j = _joystick.Get()) j->PointerUp();
    _joystick = nullptr;
}

// Lifts the joystick as Up does, but presses no button.
void PointerRouter::Cancel() {
    _pressed = nullptr;
    if (FixedJoystick* j = _joystick.Get()) j->PointerUp();
    _joystick = nullptr;
}
