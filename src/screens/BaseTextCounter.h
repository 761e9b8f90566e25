// A rolling number display: counts from the shown number to a new one over a short time.
#pragma once
#include <string>
#include <glm/glm.hpp>
#include "platform/tween/Tween.h"

class BaseTextCounter {
public:
    BaseTextCounter() = default;
    virtual ~BaseTextCounter();
    // The count tween calls back into this object, so it stays where it was made.
    BaseTextCounter(const BaseTextCounter&) = delete;
    BaseTextCounter& operator=(const BaseTextCounter&) = delete;

    void Init(int startMoney, float changeTextTime);
    // Shows the number at once; the remembered number stays as it was.
    void ForceChangeTextValue(int newValue);
    void ChangeTextValue(int newValue);
    // A change during a running count starts from the number shown at that moment.
    void ChangeTextValue(int newValue, float time);

    // "-" for a negative number, then its digits grouped in threes by blanks.
    static std::string TextFormat(long long currentMoney);

    int lastMoneyValue() const { return _lastMoneyValue; }
    bool IsCounting() const { return textTween.IsActive(); }

    virtual void OnInit() = 0;
    virtual void SetColor(const glm::vec4& color) = 0;
    virtual void SetText(const std::string& text) = 0;

protected:
    Tween textTween;
    int _lastMoneyValue = 0;
    float _changeTextTime = 0;
};
