/*
 * Times the rain with a tween sequence of its own beside the on-screen timer, and restarting or
 * destroying the panel kills that sequence.
 */
#include "events/CahsRainProcess.h"
#include <algorithm>
#include "core/Extansions.h"
#include "platform/Time.h"
#include "platform/tween/Tweens.h"
#include "screens/ProcessTimer.h"

CahsRainProcess::~CahsRainProcess() { Extansions::SafeKill(_end); }

void CahsRainProcess::StartTimer(float time, std::function<void()> end) {
    Extansions::SafeKill(_end);
    _endsAt = Time::time() + time;
    // The widget only shows the seconds; the end is this object's own.
    if (ProcessTimer* t = processTimer.Get()) t->StartTimer(time, nullptr);
    // Copies of the callback share this one holder, and emptying it before the call keeps the
    // action from running twice.
    auto once = std::make_shared<std::function<void()>>(std::move(end));
    _end = Tweens::Sequence().AppendInterval(time).AppendCallback([once] {
        auto action = std::move(*once);
        *once = nullptr;
        if (action) action();
    });
}

float CahsRainProcess::TimeLeft() const { return _end.IsActive() ? std::max(0.0f, _endsAt - Time::time()) : 0.0f; }
