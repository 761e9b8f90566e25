// A headless run that wants only the game's state (the simulator) leaves out what only the eye
// sees: decorative spinners stand still. Particles still run: whether an effect is playing is
// game state (the trader leaves when its burst ends), and they cost little.
#pragma once

class FastForward {
public:
    static bool enabled() { return _enabled; }
    static void SetEnabled(bool on) { _enabled = on; }

private:
    static inline bool _enabled = false;
};
