// How one item jumps between places: the arc's height and the flight's duration.
#pragma once

struct JumpSetting {
    JumpSetting() = default;
    JumpSetting(float power_, float duration_) : power(power_), duration(duration_) {}

    // Height of the arc, units.
    float power = 1.0f;
    // Seconds.
    float duration = 0.3f;
};
