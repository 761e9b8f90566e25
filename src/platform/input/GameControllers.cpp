/*
 * Follows one SDL game controller at a time and turns its events into state the game polls. Start
 * opens the first one that works, HandleEvent picks up a later one only while none is open, and
 * _padId filters out stick and button events from others. The stick holds its latest value, while
 * face presses and pad steps wait until a Take call reads and clears them.
 */
#include "platform/input/GameControllers.h"
#include <SDL2/SDL.h>
#include <algorithm>
#include <fmt/format.h>
#include "platform/Log.h"

GameControllers::~GameControllers() { Stop(); }

glm::vec2 GameControllers::StickFromRaw(int x, int y, float deadZone) {
    glm::vec2 v(static_cast<float>(x) / 32767.0f, -static_cast<float>(y) / 32767.0f);
    // -32768 / 32767 falls just below -1, so the clamp is needed.
    v = glm::clamp(v, glm::vec2(-1.0f), glm::vec2(1.0f));
    const float len = glm::length(v);
    // With a dead zone of 0 this also catches a centred stick, whose zero length would be divided
    // by below.
    if (len <= deadZone) return glm::vec2(0.0f);
    // Past the dead zone the push starts from zero again, so a light push walks slowly.
    const float scaled = std::min(1.0f, (len - deadZone) / (1.0f - deadZone));
    // With dead zone 0.2, a push of length 0.6 gives (0.6 - 0.2) / 0.8 = 0.5; corners longer than
    // 1 are cut to 1.
    return v / len * scaled;
}

bool GameControllers::Start() {
    if (_started) return true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Log::Write(LogLevel::Info, fmt::format("game controllers unavailable: {}", SDL_GetError()));
        return false;
    }
    _started = true;
    for (int i = 0; i < SDL_NumJoysticks() && !_pad; ++i)
        if (SDL_IsGameController(i)) {
            _pad = SDL_GameControllerOpen(i);
            if (_pad) _padId = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(_pad));
        }
    return true;
}

void GameControllers::Stop() {
    // The controller must be closed before its subsystem is shut down.
    if (_pad) SDL_GameControllerClose(_pad);
    _pad = nullptr;
    _padId = -1;
    if (_started) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    _started = false;
}

bool GameControllers::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED:
            // SDL also announces controllers present at startup, so one that Start opened arrives
            // here again and is skipped.
            if (!_pad && _started) {
                // Here the which field is a device index, but in the removed, axis and button
                // events it is an instance id, hence _padId.
                _pad = SDL_GameControllerOpen(e.cdevice.which);
                if (_pad) {
                    _padId = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(_pad));
                    const char* name = SDL_GameControllerName(_pad);
                    Log::Write(LogLevel::Info, fmt::format("game controller: {}", name ? name : "unnamed"));
                }
            }
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (_pad && e.cdevice.which == _padId) {
                SDL_GameControllerClose(_pad);
                _pad = nullptr;
                _padId = -1;
                // No more axis events will come from it, so a stick held while unplugging would
                // otherwise stay pushed.
                _rawX = _rawY = 0;
                _stick = glm::vec2(0.0f);
            }
            return true;
        case SDL_CONTROLLERAXISMOTION:
            if (e.caxis.which != _padId) return true;
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) _rawX = e.caxis.value;
            else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) _rawY = e.caxis.value;
            _stick = StickFromRaw(_rawX, _rawY);
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
            if (e.cbutton.which != _padId) return true;
            switch (e.cbutton.button) {
                case SDL_CONTROLLER_BUTTON_A: _face = true; break;
                case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
                case SDL_CONTROLLER_BUTTON_DPAD_DOWN: ++_step; break;
                case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
                case SDL_CONTROLLER_BUTTON_DPAD_UP: --_step; break;
                default: break;
            }
            return true;
        case SDL_CONTROLLERBUTTONUP: return true;
        default: return false;
    }
}

// Several presses between two calls count as one.
bool GameControllers::TakeFacePress() {
    const bool f = _face;
    _face = false;
    return f;
}

// Steps add up between calls: right, right, left gives +1.
int GameControllers::TakeFocusStep() {
    const int s = _step;
    _step = 0;
    return s;
}

bool GameControllers::Rumble(float low, float high, int milliseconds) {
    if (!_pad) return false;
    auto strength = [](float v) { return static_cast<Uint16>(std::clamp(v, 0.0f, 1.0f) * 65535.0f); };
    // SDL returns 0 on success. A negative length is raised to 0, as the unsigned cast would make
    // it huge.
    return SDL_GameControllerRumble(_pad, strength(low), strength(high),
                                    static_cast<Uint32>(std::max(0, milliseconds))) == 0;
}
