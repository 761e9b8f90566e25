// One flying note on the screen: scatters from where money appeared, then shrinks into its counter.
#pragma once
#include <glm/vec3.hpp>
#include "core/Interval.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/tween/Tween.h"
#include "services/TapticModule.h"

class CanvasMoneyVisual : public Component {
public:
    CanvasMoneyVisual() : flyTime(0.03f, 0.8f, false), scale(0.8f, 1.3f, false) {}
    ~CanvasMoneyVisual() override;

    Interval flyTime;
    Interval scale;
    float endFlyTime = 0.3f;
    // Tapped when the note arrives.
    TapticModule endMoveTaptic{TapticMode::Light};
    // Raised on arrival with the note's weight.
    Event<int> OnComplete;

    void Init(Transform& startLocation, glm::vec3 startArea, int moneyCount, glm::vec3 endLocalPosition);
    void CompleteMove();
    int MoneyCount() const { return _moneyCount; }

private:
    int _moneyCount = 0;
    Tween RotateTween;
    Sequence _moveSequence;
    bool _completed = false;
};
