// The screen the game is drawn on: its size and the app-wide display settings.
#pragma once

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, AutoRotation };

// Values of Screen::sleepTimeout besides a number of seconds.
struct SleepTimeout {
    static constexpr int NeverSleep = -1;
    static constexpr int SystemSetting = -2;
};

class Screen {
public:
    // In pixels; set by whoever draws (the window, the scenario camera).
    static int width() { return s_width; }
    static int height() { return s_height; }
    static void SetSize(int w, int h) {
        s_width = w;
        s_height = h;
    }

    // The window keeps the screen saver away while this is NeverSleep.
    static int sleepTimeout() { return s_sleepTimeout; }
    static void SetSleepTimeout(int value) { s_sleepTimeout = value; }
    // The game is laid out for portrait; a desktop window keeps its own shape.
    static ScreenOrientation orientation() { return s_orientation; }
    static void SetOrientation(ScreenOrientation value) { s_orientation = value; }

private:
    static inline int s_width = 540;
    static inline int s_height = 960;
    static inline int s_sleepTimeout = SleepTimeout::SystemSetting;
    static inline ScreenOrientation s_orientation = ScreenOrientation::Portrait;
};
