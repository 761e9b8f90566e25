// The running app: its data folder, frame-rate target, and the pause, focus and quit notices.
#pragma once
#include <string>
#include "platform/Event.h"

class Application {
public:
    static std::string persistentDataPath();

    // Raised by the window (or a test): sent to every component on an active object of
    // the current scene, then to the events below. Repeating the current state does nothing.
    static void Pause(bool paused);
    static void Focus(bool focused);
    // Sends the quit notice once and asks the frame loop to end.
    static void Quit();

    static bool isPaused() { return s_paused; }
    static bool isFocused() { return s_focused; }
    static bool isQuitRequested() { return s_quitRequested; }

    static int targetFrameRate() { return s_targetFrameRate; }
    static void SetTargetFrameRate(int fps) { s_targetFrameRate = fps; }

    // Back to the state of a fresh start (tests).
    static void Reset();

    static inline Event<bool> OnApplicationPause;
    static inline Event<bool> OnApplicationFocus;
    static inline Event<> OnApplicationQuit;

private:
    static inline bool s_paused = false;
    static inline bool s_focused = true;
    static inline bool s_quitRequested = false;
    static inline int s_targetFrameRate = 30;
};
