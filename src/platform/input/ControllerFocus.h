// Which button a game controller's face button presses: one of the buttons a tap could reach
// right now (pressable and not covered), the front-most unless the pad has moved the focus.
#pragma once
#include <vector>
#include "platform/Ref.h"

class Button;
class Scene;

class ControllerFocus {
public:
    // The buttons a tap at their centre would press, in the scene's order (front-most last).
    static std::vector<Button*> Reachable(Scene& scene);

    // Keeps the focus on a reachable button: the one chosen, or the front-most when it went away.
    void Refresh(Scene& scene);
    // Moves along the reachable buttons (+1 next, -1 previous), round the ends.
    void Move(Scene& scene, int step);
    // Presses the focused button as a tap would; false when there is none.
    bool Press(Scene& scene);
    Button* focused() const { return _focused.Get(); }

private:
    Ref<Button> _focused;
    // Set by Move: the player picked this one, keep it while it stays reachable.
    bool _chosen = false;
};
