// A named set of bus gains the mixer can move to over a time (normal, muted, music off...).
#pragma once
#include <string>
#include <vector>

struct AudioBusGain {
    std::string bus;
    // Linear, 0 = silent, 1 = as mixed.
    float gain = 1.0f;
};

class AudioMixerSnapshot {
public:
    AudioMixerSnapshot() = default;
    AudioMixerSnapshot(std::string name_, std::vector<AudioBusGain> gains_)
        : name(std::move(name_)), gains(std::move(gains_)) {}

    std::string name;
    // Buses not listed keep their gain.
    std::vector<AudioBusGain> gains;

    // Moves the game's mixer to this snapshot over `seconds` (at once for 0 or less).
    void TransitionTo(float seconds) const;
};
