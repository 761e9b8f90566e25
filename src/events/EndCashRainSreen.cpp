/*
 * Dresses the reward panel for the cash-rain result and passes the money flight on to
 * flyMoneyModule.
 */
#include "events/EndCashRainSreen.h"
#include <fmt/format.h>
#include "platform/ui/Text.h"
#include "services/AnimationPlayer.h"

void EndCashRainSreen::Show(int award, int coef, std::function<void()> onApply, std::function<void()> onDeny) {
    Ref<AnimationPlayer> click = buttonClickAnimation;
    // Wraps a button's action so that the click animation plays after it; an empty action leaves
    // just the click. The reference is captured instead of this, so the wrapper does not depend on
    // the screen's lifetime.
    auto withClick = [click](std::function<void()> action) {
        return [click, action = std::move(action)] {
            if (action) action();
            if (AnimationPlayer* a = click.Get()) a->Play();
        };
    };
    // An award of 120 with a coef of 3 gives the texts "X3" and "120".
    RewardPanel::Show(withClick(std::move(onApply)), withClick(std::move(onDeny)), fmt::format("X{0}", coef),
                      fmt::format("{0}", award), false, true, "");
}

void EndCashRainSreen::FlyMoneyAnimation(int count, Transform* endPosition, std::function<void(int)> onStartFly,
                                         std::function<void(int)> onEndFly, std::function<void()> onEnd) {
    flyMoneyModule.FlyMoneyAnimation(count, endPosition, std::move(onStartFly), std::move(onEndFly), std::move(onEnd),
                                     *this);
}

// Negative counts clear the text as well.
void EndCashRainSreen::SetMoneyCountText(int count) {
    if (Text* t = DenyRewardText.Get()) t->text = count > 0 ? fmt::format("{0}", count) : std::string();
}
