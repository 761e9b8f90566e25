// A configurable repeated pulse of one haptic kind, started and stopped by its owner.
#pragma once
#include "services/TapticMode.h"

class LongTapticModule {
public:
    TapticMode tapticMode = TapticMode::None;
    // Seconds between pulses.
    float taptickInterval = 0.05f;
    bool isVibrating = false;

    void StartVibrate();
    void StopVibrate();
    // Restarts the pulse with the new interval.
    void ChangeInterval(float newInterval);
    float Interval() const { return taptickInterval; }
};
