/*
 * Play looks up a kind's rumble pattern, offers it to the rumble callback if one is set, and
 * stores the outcome in a static ring buffer that Recent unrolls.
 */
#include "platform/haptics/Haptics.h"
#include "platform/Time.h"

namespace {
struct Pattern {
    const char* name;
    float low, high;
    int ms;
};
// What each kind feels like on a controller: notices long and full, impacts by weight,
// the selection tick barely there.
constexpr Pattern kPatterns[] = {
    {"warning", 0.55f, 0.75f, 160}, {"failure", 0.85f, 0.9f, 260}, {"success", 0.3f, 0.6f, 120},
    {"light", 0.15f, 0.3f, 35},     {"medium", 0.4f, 0.5f, 55},    {"heavy", 0.8f, 0.9f, 85},
    {"default", 0.5f, 0.5f, 100},   {"vibrate", 1.0f, 1.0f, 400},  {"selection", 0.05f, 0.2f, 15},
};
// The enum value is the index, unchecked, so kPatterns must keep the order of HapticFeedback.
const Pattern& PatternOf(HapticFeedback kind) { return kPatterns[static_cast<int>(kind)]; }
}  // namespace

const char* HapticFeedbackName(HapticFeedback kind) { return PatternOf(kind).name; }

void Haptics::Play(HapticFeedback kind) {
    if (!s_enabled) return;
    const Pattern& p = PatternOf(kind);
    HapticPulse pulse{kind, Time::unscaledTime(), Time::frameCount(), p.low, p.high, p.ms, false};
    if (s_rumble) pulse.rumbled = s_rumble(p.low, p.high, p.ms);
    if (s_recent.size() < kRecentCapacity) {
        s_recent.push_back(pulse);
    } else {
        s_recent[s_next] = pulse;
        // s_next stays 0 until the ring is full, then marks the oldest entry: the 33rd pulse
        // overwrites slot 0 and Recent starts at slot 1.
        s_next = (s_next + 1) % kRecentCapacity;
    }
    ++s_count;
}

std::vector<HapticPulse> Haptics::Recent() {
    std::vector<HapticPulse> out;
    out.reserve(s_recent.size());
    for (std::size_t i = 0; i < s_recent.size(); ++i) out.push_back(s_recent[(s_next + i) % s_recent.size()]);
    return out;
}

// Leaves the rumble callback set.
void Haptics::Reset() {
    s_enabled = true;
    s_recent.clear();
    s_next = 0;
    s_count = 0;
}
