// A fill bar driven by tweens: maps a value range onto an image's fill amount and reports the ends.
#pragma once
#include <functional>
#include "platform/Event.h"
#include "platform/Ref.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Gradient.h"

class Image;

class ProgressbarModule {
public:
    Ref<Image> image;
    bool isNeedColorize = false;
    Gradient gradient;

    // A fill tween finished.
    Event<> OnStopFill;
    Event<> OnMaxFillComplete;
    Event<> OnMinFillComplete;
    // Every tween step, with the shown value in the owner's units.
    Event<float> OnUpdate;
    // The reset action of the fill in progress (StopFill runs it).
    std::function<void()> OnResetFill;

    ProgressbarModule() = default;
    virtual ~ProgressbarModule();
    // The running fill calls back into this object, so it stays where it was made.
    ProgressbarModule(const ProgressbarModule&) = delete;
    ProgressbarModule& operator=(const ProgressbarModule&) = delete;

    void Init(float startValue, float minValue, float maxValue);
    // Tweens the bar to value in duration seconds, or at duration fill units per second when
    // isSpeedBased. OnEndFill runs only when the bar reaches its maximum.
    void SetValue(float value, float duration, Ease ease = Ease::Linear, bool isSpeedBased = false,
                  std::function<void()> OnEndFill = {}, std::function<void()> OnReset = {});
    void AddValue(float value, float duration, Ease ease = Ease::Linear);
    void StopFill();
    void SetColor(float fill);
    void EndFill(const std::function<void()>& OnEndFill);

    virtual float Calculate(float value) const;
    virtual float DeCalculate(float fill) const;
    virtual void PrintValue(float fill, float duration, Ease ease, bool isSpeedBased, std::function<void()> OnEndFill);

    // The target of the last set, in the owner's units.
    float CurrentValue() const { return DeCalculate(_currentLocalValue); }
    float minValue() const { return _minValue; }
    float maxValue() const { return _maxValue; }
    bool IsFilling() const { return _fillTween.IsActive(); }

protected:
    float _minValue = 0;
    float _maxValue = 1;
    float _currentLocalValue = 0;

private:
    void KillImageTweens();
    Tween _fillTween;
};
