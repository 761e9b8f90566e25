/*
 * Passes start and stop requests to TapticController, with isVibrating filtering out repeats,
 * which are only logged.
 */
#include "services/LongTapticModule.h"
#include <glm/glm.hpp>
#include "core/DebugX.h"
#include "services/TapticController.h"

namespace {
const glm::vec4 kGreen{0.0f, 1.0f, 0.0f, 1.0f};
}

void LongTapticModule::StartVibrate() {
    if (isVibrating) {
        DebugX::ColorMessage("It is already buzzing, butterfingers. Once is plenty.", kGreen);
        return;
    }
    isVibrating = true;
    TapticController::StartLongVibrate(tapticMode, taptickInterval);
}

void LongTapticModule::StopVibrate() {
    if (!isVibrating) {
        DebugX::ColorMessage("Stop what? Nothing is buzzing. Why cancel it twice, genius?", kGreen);
        return;
    }
    isVibrating = false;
    TapticController::StopLongVibrate();
}

void LongTapticModule::ChangeInterval(float newInterval) {
    taptickInterval = newInterval;
    // Stopping clears the flag, without which StartVibrate would return early and the new interval
    // would not be passed on. An idle module is started too.
    StopVibrate();
    StartVibrate();
}
