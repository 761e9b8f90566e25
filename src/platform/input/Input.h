// Keyboard and mouse state per frame: held keys, and keys pressed or released this frame.
#pragma once
#include <array>
#include <glm/glm.hpp>
#include "platform/input/Key.h"

inline constexpr std::size_t kInputKeyCount = static_cast<std::size_t>(Key::Count);

// What the keyboard and mouse did; read through Input.
struct InputState {
    std::array<bool, kInputKeyCount> held{};
    std::array<bool, kInputKeyCount> down{};
    std::array<bool, kInputKeyCount> up{};
    std::array<bool, kInputKeyCount> releaseNextFrame{};
    std::array<bool, 3> mouseHeld{};
    std::array<bool, 3> mouseDown{};
    std::array<bool, 3> mouseUp{};
    glm::vec2 mouse{0.0f};
};

class Input {
public:
    static bool GetKey(Key key);
    static bool GetKeyDown(Key key);
    static bool GetKeyUp(Key key);
    // 0 = left, 1 = right, 2 = middle.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    // Pixels from the window's top-left corner.
    static glm::vec2 mousePosition();

    // Fed by the window's event loop (or a test) before the frame's update.
    static void SetKey(Key key, bool down);
    static void SetMouseButton(int button, bool down);
    static void SetMousePosition(glm::vec2 pixel);
    // For scripts: the key goes down now and comes up in the next frame.
    static void InjectKeyPress(Key key);
    // Clears this frame's down/up marks; the frame loop calls it after the frame's update.
    static void EndFrame();
    static void Reset();

private:
    static constexpr std::size_t kKeys = kInputKeyCount;
    static inline InputState s{};
};
