// Maps the game's haptic kinds onto the haptics device, and runs the one repeated pulse.
#pragma once
#include "platform/Component.h"
#include "platform/tween/Tween.h"
#include "services/TapticMode.h"

class TapticController : public Component {
public:
    using VibrateMethod = void (*)();

    // Set one frame after the controller started.
    static inline bool IsInitialize = false;
    // The running repeated pulse, if any.
    static inline Tween longVibrateTween;

    // The device's feedback of the same name; null for None.
    static VibrateMethod GetVibrateMethod(TapticMode type);
    static void TriggerTaptic(TapticMode type);
    // Replaces any repeated pulse: one now, then one every `interval` seconds until stopped.
    // However short the interval, it pulses at most once a frame (0 = once every frame).
    static void StartLongVibrate(TapticMode type, float interval);
    static void StopLongVibrate();
    // The device's own on/off switch.
    static void SetTapticEnabled(bool enable);

    void Start() override;
    void OnDestroy() override;
};
