// The haptics device: nine kinds of feedback, felt through a game controller's rumble where one
// is plugged in and always kept in a short record of the last pulses (what a test reads).
#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

enum class HapticFeedback {
    Warning,
    Failure,
    Success,
    LightImpact,
    MediumImpact,
    HeavyImpact,
    Default,
    Vibrate,
    Selection,
};

const char* HapticFeedbackName(HapticFeedback kind);

struct HapticPulse {
    HapticFeedback kind = HapticFeedback::Default;
    // Unscaled game seconds and frame when it was asked for.
    float time = 0;
    long long frame = 0;
    // The rumble asked of the motors: low and high frequency strengths 0..1, and length.
    float low = 0, high = 0;
    int milliseconds = 0;
    // A controller took it (otherwise it was only recorded).
    bool rumbled = false;
};

class Haptics {
public:
    static void Warning() { Play(HapticFeedback::Warning); }
    static void Failure() { Play(HapticFeedback::Failure); }
    static void Success() { Play(HapticFeedback::Success); }
    static void LightImpact() { Play(HapticFeedback::LightImpact); }
    static void MediumImpact() { Play(HapticFeedback::MediumImpact); }
    static void HeavyImpact() { Play(HapticFeedback::HeavyImpact); }
    static void Default() { Play(HapticFeedback::Default); }
    static void Vibrate() { Play(HapticFeedback::Vibrate); }
    static void Selection() { Play(HapticFeedback::Selection); }
    // Nothing at all happens while switched off.
    static void Play(HapticFeedback kind);

    // The device's own on/off switch.
    static void SetEnabled(bool enabled) { s_enabled = enabled; }
    static bool enabled() { return s_enabled; }

    // The motors: returns whether a controller rumbled. The window sets it while a controller is plugged in.
    using Rumble = std::function<bool(float low, float high, int milliseconds)>;
    static void SetRumble(Rumble rumble) { s_rumble = std::move(rumble); }

    static constexpr std::size_t kRecentCapacity = 32;
    // The last pulses, oldest first.
    static std::vector<HapticPulse> Recent();
    static long long PulseCount() { return s_count; }
    static void Reset();

private:
    static inline bool s_enabled = true;
    static inline Rumble s_rumble;
    static inline std::vector<HapticPulse> s_recent;
    static inline std::size_t s_next = 0;
    static inline long long s_count = 0;
};
