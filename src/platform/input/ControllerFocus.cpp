/*
 * Picks the button a controller press acts on by running the pointer's own hit test at each
 * button's centre. Refresh and Move rebuild the reachable list each time, so the stored focus is
 * checked against the scene as it is now. Move marks the focus as chosen, and Refresh, which Press
 * runs first, holds on only to a chosen one.
 */
#include "platform/input/ControllerFocus.h"
#include <algorithm>
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/input/PointerRouter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

std::vector<Button*> ControllerFocus::Reachable(Scene& scene) {
    std::vector<Button*> out;
    for (Button* b : scene.FindObjectsOfType<Button>(false)) {
        if (!b->IsPressable()) continue;
        const RectTransform* rt = b->gameObject().GetComponent<RectTransform>();
        const Canvas* canvas = rt ? rt->canvas() : nullptr;
        const Rect r = b->DrawRect();
        if (!canvas || r.width <= 0 || r.height <= 0) continue;
        bool isButton = false;
        if (PointerRouter::TargetAt(scene, canvas->CanvasToScreen(r.center()), isButton) == &b->gameObject())
            out.push_back(b);
    }
    return out;
}

void ControllerFocus::Refresh(Scene& scene) {
    const std::vector<Button*> reachable = Reachable(scene);
    Button* current = _focused.Get();
    const bool still = current && std::find(reachable.begin(), reachable.end(), current) != reachable.end();
    // An unchosen focus falls through even when still reachable, so it follows whichever button is
    // now last.
    if (still && _chosen) return;
    // A new panel in front takes the focus (its last button is its front-most).
    _focused = reachable.empty() ? nullptr : reachable.back();
    _chosen = false;
}

void ControllerFocus::Move(Scene& scene, int step) {
    const std::vector<Button*> reachable = Reachable(scene);
    if (reachable.empty()) {
        _focused = nullptr;
        return;
    }
    const auto n = static_cast<long>(reachable.size());
    const auto it = std::find(reachable.begin(), reachable.end(), _focused.Get());
    // A lost focus counts as the last button, so step +1 goes to the first.
    const long at = it == reachable.end() ? n - 1 : static_cast<long>(it - reachable.begin());
    // Adding n handles negatives: with 3 buttons, at 0 and step -1, -1 % 3 is -1, and plus 3 is 2.
    _focused = reachable[static_cast<std::size_t>(((at + step) % n + n) % n)];
    _chosen = true;
}

bool ControllerFocus::Press(Scene& scene) {
    Refresh(scene);
    Button* b = _focused.Get();
    return b && b->Press();
}
