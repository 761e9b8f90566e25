/*
 * Turns values in the owner's units into fill fractions with Calculate and back with DeCalculate.
 * SetValue stores the target and PrintValue replaces the running tween with one towards it. Each
 * tween step raises OnUpdate, and completion goes to EndFill. _currentLocalValue holds the target,
 * so during a tween it differs from what the image shows.
 */
#include "screens/ProgressbarModule.h"
#include <algorithm>
#include <cmath>
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"

namespace {

// Equal within a millionth; scaled for large ranges, where a float's step is coarser than that.
bool NearlyEqual(float a, float b) { return std::fabs(a - b) <= 0.000001f * std::max(1.0f, std::fabs(b)); }

}  // namespace

ProgressbarModule::~ProgressbarModule() { _fillTween.Kill(); }

float ProgressbarModule::Calculate(float value) const {
    // Equal bounds have no fill of their own; read them as empty below and full at the bound
    // rather than dividing by zero.
    if (!(_maxValue > _minValue)) return value >= _maxValue ? 1.0f : 0.0f;
    // Values outside the range are clamped: with bounds 0 and 8, 2 gives 0.25 and 10 gives 1.
    const float v = std::clamp(value, _minValue, _maxValue);
    return (v - _minValue) / (_maxValue - _minValue);
}

// The inverse of Calculate within the range: with bounds 10 and 30, a fill of 0.25 gives 15.
float ProgressbarModule::DeCalculate(float fill) const { return _minValue + (_maxValue - _minValue) * fill; }

void ProgressbarModule::Init(float startValue, float minValue, float maxValue) {
    _minValue = minValue;
    _maxValue = maxValue;
    _currentLocalValue = Calculate(startValue);
    if (Image* img = image.Get()) img->fillAmount = _currentLocalValue;
}

void ProgressbarModule::SetValue(float value, float duration, Ease ease, bool isSpeedBased,
                                 std::function<void()> OnEndFill, std::function<void()> OnReset) {
    // Without an image the call changes nothing: the old target and reset action stay, and
    // OnEndFill is not called.
    if (!image) return;
    OnResetFill = std::move(OnReset);
    _currentLocalValue = Calculate(value);
    PrintValue(_currentLocalValue, duration, ease, isSpeedBased, std::move(OnEndFill));
}

void ProgressbarModule::AddValue(float value, float duration, Ease ease) {
    // Adds to the last target, not to the fill on screen. Two quick calls of 5 from 10 aim at 20,
    // if the maximum allows it.
    SetValue(CurrentValue() + value, duration, ease, false, {}, {});
}

void ProgressbarModule::KillImageTweens() {
    _fillTween.Kill();
    // Also kills by target, so another tween set on this image cannot compete with the new fill.
    if (Image* img = image.Get()) Tweens::Kill(img);
}

void ProgressbarModule::PrintValue(float fill, float duration, Ease ease, bool isSpeedBased,
                                   std::function<void()> OnEndFill) {
    Image* img = image.Get();
    if (!img) return;
    KillImageTweens();
    _fillTween =
        Tweens::DOFillAmount([img] { return img->fillAmount; }, [img](float f) { img->fillAmount = f; }, fill, duration)
            .SetEase(ease)
            .SetSpeedBased(isSpeedBased)
            .SetTarget(img)
            .SetLink(*img)
            .OnUpdate([this, img] {
                SetColor(img->fillAmount);
                OnUpdate.Invoke(DeCalculate(img->fillAmount));
            })
            .OnComplete([this, end = std::move(OnEndFill)] { EndFill(end); });
}

void ProgressbarModule::EndFill(const std::function<void()>& OnEndFill) {
    OnStopFill.Invoke();
    // Judged by the stored target, so a fill that was aimed at the middle raises OnStopFill alone.
    const float target = DeCalculate(_currentLocalValue);
    if (NearlyEqual(target, _maxValue)) {
        // A fill that reached the top has nothing left to reset.
        OnResetFill = nullptr;
        OnMaxFillComplete.Invoke();
        if (OnEndFill) OnEndFill();
    }
    // Not an else: with equal bounds the target matches both ends and both events are raised.
    if (NearlyEqual(target, _minValue)) OnMinFillComplete.Invoke();
}

void ProgressbarModule::StopFill() {
    if (OnResetFill) OnResetFill();
    KillImageTweens();
}

void ProgressbarModule::SetColor(float fill) {
    if (!isNeedColorize) return;
    if (Image* img = image.Get()) img->color = gradient.Evaluate(fill);
}
