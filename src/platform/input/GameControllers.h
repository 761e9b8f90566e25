// Game controllers plugged in through SDL: the first one's left stick, its face and pad buttons,
// and its rumble motors.
#pragma once
#include <glm/glm.hpp>

union SDL_Event;
struct _SDL_GameController;

class GameControllers {
public:
    GameControllers() = default;
    ~GameControllers();
    GameControllers(const GameControllers&) = delete;
    GameControllers& operator=(const GameControllers&) = delete;

    // Starts SDL's controller support and opens what is plugged in; false when it cannot start.
    bool Start();
    void Stop();
    // True when the event was a controller's (plugged, unplugged, a stick or a button).
    bool HandleEvent(const SDL_Event& e);

    bool HasController() const { return _pad != nullptr; }
    // Right and up positive, length at most 1, zero inside the dead zone.
    glm::vec2 LeftStick() const { return _stick; }
    // The face button (A / cross) pressed since the last call.
    bool TakeFacePress();
    // Pad steps since the last call: +1 right or down, -1 left or up.
    int TakeFocusStep();
    // False when there is no controller or it has no motors.
    bool Rumble(float low, float high, int milliseconds);

    // SDL's raw axis values (-32768..32767, y down) to a stick direction.
    static glm::vec2 StickFromRaw(int x, int y, float deadZone = 0.2f);

private:
    _SDL_GameController* _pad = nullptr;
    int _padId = -1;
    int _rawX = 0, _rawY = 0;
    glm::vec2 _stick{0.0f};
    bool _face = false;
    int _step = 0;
    bool _started = false;
};
