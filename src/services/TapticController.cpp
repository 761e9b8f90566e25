/*
 * Turns a haptic kind into a plain function pointer on Haptics and calls it, either once or as a
 * repeated pulse. A one-off goes straight to the device call. A repeated pulse is carried by a
 * looping tween kept in the static longVibrateTween, and its beats pass through a per-frame guard.
 * The tween and the frame mark are shared by the whole program, so starting a pulse first stops
 * the one before, and destroying the component has to clear them by hand.
 */
#include "services/TapticController.h"
#include "platform/Time.h"
#include "platform/haptics/Haptics.h"
#include "platform/tween/Tweens.h"

namespace {
// Frame of the latest repeated pulse, shared by the immediate first beat and by both kinds of
// tween; -1 means the current run has not pulsed yet.
long long g_lastPulseFrame = -1;
// The one-frame spin the every-frame pulse rides on.
float g_frameTick = 0.0f;

// The tweens may call this more often than the device should fire. With an interval of 0.005 s and
// frames of about 0.016 s, several callbacks can fall due in one frame; the first records the
// frame number and the rest return early.
void PulseOncePerFrame(TapticController::VibrateMethod method) {
    if (Time::frameCount() == g_lastPulseFrame) return;
    // Recorded before the call, so a second beat in this frame is already turned away.
    g_lastPulseFrame = Time::frameCount();
    method();
}
}  // namespace

// The device functions take no arguments and return nothing, so a bare pointer is enough and the
// tween callbacks can copy it freely.
TapticController::VibrateMethod TapticController::GetVibrateMethod(TapticMode type) {
    switch (type) {
        case TapticMode::Warning: return &Haptics::Warning;
        case TapticMode::Failure: return &Haptics::Failure;
        case TapticMode::Success: return &Haptics::Success;
        case TapticMode::Light: return &Haptics::LightImpact;
        case TapticMode::Medium: return &Haptics::MediumImpact;
        case TapticMode::Heavy: return &Haptics::HeavyImpact;
        case TapticMode::Default: return &Haptics::Default;
        case TapticMode::Vibrate: return &Haptics::Vibrate;
        case TapticMode::Selection: return &Haptics::Selection;
        case TapticMode::None: break;
    }
    // Reached for None and also for a number cast to TapticMode that matches no case, so callers
    // must test the result before calling it.
    return nullptr;
}

// Bypasses the per-frame guard: two triggers in one frame both reach the device, and neither
// affects a running repeated pulse. A kind without a device call does nothing.
void TapticController::TriggerTaptic(TapticMode type) {
    if (VibrateMethod method = GetVibrateMethod(type)) method();
}

void TapticController::StartLongVibrate(TapticMode type, float interval) {
    // Comes before the kind is looked up, so passing None still ends the previous pulse and leaves
    // nothing running.
    StopLongVibrate();
    VibrateMethod method = GetVibrateMethod(type);
    if (!method) return;
    // Forgets the last run's frame. Without this, restarting in a frame that had already pulsed
    // would lose the immediate beat.
    g_lastPulseFrame = -1;
    PulseOncePerFrame(method);
    // Zero and negative intervals both take the per-frame branch.
    if (interval > 0.0f) {
        Sequence timer = Tweens::Sequence();
        // The wait precedes the callback because the first beat has already been given above; with
        // 0.5 the next ones fall about 0.5 s and 1.0 s after the start. The lambda copies the
        // pointer, since it outlives this call.
        timer.AppendInterval(interval).AppendCallback([method] { PulseOncePerFrame(method); }).SetLoops(-1);
        longVibrateTween = timer;
    } else {
        // No interval: a pulse each frame, carried by an endless tween's per-frame update.
        longVibrateTween = Tweens::To([] { return g_frameTick; }, [](float v) { g_frameTick = v; }, 1.0f, 1.0f);
        // The tweened number itself is unused; only the update callback matters. An update in the
        // same frame as the immediate beat is dropped by the guard.
        longVibrateTween.SetLoops(-1).OnUpdate([method] { PulseOncePerFrame(method); });
    }
}

// Also runs when no pulse is active, as StartLongVibrate calls it every time. The handle is
// replaced by an empty one so that a later stop does not act on a tween already killed.
void TapticController::StopLongVibrate() {
    longVibrateTween.Kill();
    longVibrateTween = Tween();
}

void TapticController::SetTapticEnabled(bool enable) { Haptics::SetEnabled(enable); }

void TapticController::Start() {
    // The flag flips only when the routine resumes on the next frame, so code running in the same
    // frame as Start still sees false. The lambda captures nothing, as the flag is static.
    StartRoutine([]() -> Routine {
        co_await NextFrame();
        IsInitialize = true;
    });
}

// Both the tween handle and the flag are static and would outlive the component, leaving the
// device pulsing after it is gone.
void TapticController::OnDestroy() {
    StopLongVibrate();
    IsInitialize = false;
}
