/*
 * Keeps one static snapshot of keys and mouse buttons that the setters change and the getters
 * read. A down or up mark is set only when the held state really changes, and stays until
 * EndFrame. A press and release within one frame therefore leaves both marks set while the key
 * reads as not held.
 */
#include "platform/input/Input.h"

namespace {
std::size_t Index(Key key) { return static_cast<std::size_t>(key); }
bool ValidButton(int b) { return b >= 0 && b < 3; }
}  // namespace

bool Input::GetKey(Key key) { return Index(key) < kKeys && s.held[Index(key)]; }
bool Input::GetKeyDown(Key key) { return Index(key) < kKeys && s.down[Index(key)]; }
bool Input::GetKeyUp(Key key) { return Index(key) < kKeys && s.up[Index(key)]; }
bool Input::GetMouseButton(int b) { return ValidButton(b) && s.mouseHeld[static_cast<std::size_t>(b)]; }
bool Input::GetMouseButtonDown(int b) { return ValidButton(b) && s.mouseDown[static_cast<std::size_t>(b)]; }
bool Input::GetMouseButtonUp(int b) { return ValidButton(b) && s.mouseUp[static_cast<std::size_t>(b)]; }
glm::vec2 Input::mousePosition() { return s.mouse; }

void Input::SetKey(Key key, bool down) {
    const std::size_t i = Index(key);
    // Index 0 is Key::None, which is never held; repeating the same state is dropped, so keyboard
    // auto-repeat makes no new down mark.
    if (i == 0 || i >= kKeys || s.held[i] == down) return;
    s.held[i] = down;
    (down ? s.down : s.up)[i] = true;
}

void Input::SetMouseButton(int b, bool down) {
    if (!ValidButton(b)) return;
    const auto i = static_cast<std::size_t>(b);
    if (s.mouseHeld[i] == down) return;
    s.mouseHeld[i] = down;
    (down ? s.mouseDown : s.mouseUp)[i] = true;
}

void Input::SetMousePosition(glm::vec2 pixel) { s.mouse = pixel; }

void Input::InjectKeyPress(Key key) {
    SetKey(key, true);
    if (Index(key) < kKeys) s.releaseNextFrame[Index(key)] = true;
}

void Input::EndFrame() {
    s.down.fill(false);
    s.up.fill(false);
    s.mouseDown.fill(false);
    s.mouseUp.fill(false);
    // Runs after the marks are cleared, so the up mark made here lives through the next frame:
    // injected in frame 1, GetKeyUp is true in frame 2.
    for (std::size_t i = 0; i < kKeys; ++i)
        if (s.releaseNextFrame[i]) {
            s.releaseNextFrame[i] = false;
            SetKey(static_cast<Key>(i), false);
        }
}

void Input::Reset() { s = InputState{}; }
