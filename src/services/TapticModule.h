// A configurable holder of one haptic kind (a scene field of whoever taps).
#pragma once
#include "services/TapticMode.h"

class TapticModule {
public:
    TapticModule() = default;
    explicit TapticModule(TapticMode mode) : tapticMode(mode) {}

    TapticMode tapticMode = TapticMode::None;

    // Does not look at the haptics switch: callers that must, check it first.
    void Tap() const;
};
