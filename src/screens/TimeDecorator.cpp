#include "screens/TimeDecorator.h"
#include "core/DebugX.h"
#include "platform/tween/Tweens.h"

Sequence TimeDecorator::Init(const std::string& tag, const glm::vec4& color, float lifeTime) {
    Tag = tag;
    DecoratorColor = color;
    _destroyTween.Kill(false);
    _destroyTween = Tweens::Sequence();
    _destroyTween.AppendInterval(lifeTime).AppendCallback(
        [this] { DebugX::ColorMessage("Decorator " + Tag + " timeout and clear", DecoratorColor); });
    _destroyTween.Pause();
    return _destroyTween;
}

void TimeDecorator::Start() {
    startTime = DateTime::Now();
    _destroyTween.Play();
}

long long TimeDecorator::StopAndReturn() {
    // Stopped in time, so the timeout line would be wrong: the timer ends without its callbacks.
    _destroyTween.Kill(false);
    const TimeSpan elapsed = DateTime::Now() - startTime;
    return elapsed.ticks / (TimeSpan::TicksPerSecond / 1000);
}
