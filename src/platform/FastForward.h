// A headless run that wants only the game's state (the simulator) leaves out what only the eye
// sees: particles are neither emitted nor moved, decorative spinners stand still. Nothing the
// game reads depends on them, so its state stays the same, frame for frame.
#pragma once

class FastForward {
public:
    static bool enabled() { return _enabled; }
    static void SetEnabled(bool on) { _enabled = on; }

private:
    static inline bool _enabled = false;
};
