/*
 * Forwards the configured kind to TapticController; the default, None, makes a tap do nothing.
 */
#include "services/TapticModule.h"
#include "services/TapticController.h"

void TapticModule::Tap() const { TapticController::TriggerTaptic(tapticMode); }
