/*
 * Runs a bar from time down to 0 and turns its events into the label text and the end action.
 * Awake subscribes to the bar once, so it must run before StartTimer, which only swaps the end
 * action and restarts the fill.
 */
#include "screens/ProcessTimer.h"
#include <cmath>
#include <fmt/format.h>
#include "platform/ui/Text.h"

void ProcessTimer::Awake() {
    progressbarModule.OnUpdate += [this](float value) { SetTimeText(value); };
    progressbarModule.OnMinFillComplete += [this] {
        if (OnEndTimer) OnEndTimer();
    };
}

void ProcessTimer::StartTimer(float time, std::function<void()> end) {
    OnEndTimer = std::move(end);
    // With 0 and time as bounds the bar's values are seconds: after StartTimer(8), a half-full bar
    // reports 4.
    progressbarModule.Init(time, 0, time);
    progressbarModule.SetValue(0, time, Ease::Linear, false);
}

long long ProcessTimer::RoundSeconds(float time) {
    const double t = time;
    const double down = std::floor(t);
    const double rest = t - down;
    if (rest > 0.5) return static_cast<long long>(down) + 1;
    if (rest < 0.5) return static_cast<long long>(down);
    const auto d = static_cast<long long>(down);
    return d % 2 == 0 ? d : d + 1;
}

void ProcessTimer::SetTimeText(float time) {
    if (Text* t = tbTimer.Get()) t->text = fmt::format("{}{}{}", prevText, RoundSeconds(time), postText);
}
