// The cash-rain result: the amount collected, ×coef after an advertisement or as it is after an interstitial,
// and the money flying from the panel to the wallet.
#pragma once
#include <functional>
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "player/FlyMoneyModule.h"
#include "screens/RewardPanel.h"

class AnimationPlayer;
class Transform;

class EndCashRainSreen : public RewardPanel {
public:
    // Scene data.
    FlyMoneyModule flyMoneyModule;
    Ref<AnimationPlayer> buttonClickAnimation;

    // Stays up after a button: the end of the flight hides it.
    void Show(int award, int coef, std::function<void()> onApply, std::function<void()> onDeny);
    using RewardPanel::Show;
    void FlyMoneyAnimation(int count, Transform* endPosition, std::function<void(int)> onStartFly,
                           std::function<void(int)> onEndFly, std::function<void()> onEnd);
    // The amount on the take button; empty at 0, when everything has left.
    void SetMoneyCountText(int count);
};
