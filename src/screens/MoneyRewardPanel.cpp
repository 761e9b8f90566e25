/*
 * Pays a money reward in portions instead of all at once. Show wraps the caller's apply handler so
 * that accepting starts GiveMoney, which hands over the remainder immediately and leaves the equal
 * portions to a sequence calling PayLoop. The payee, the loops left, the portion size and the unit
 * callback describe what is still owed; PayLoop draws it down, and FinishPayout settles it in one
 * go.
 */
#include "screens/MoneyRewardPanel.h"
#include <algorithm>
#include <fmt/format.h>
#include <memory>
#include "core/DebugX.h"
#include "platform/Debug.h"
#include "platform/Time.h"
#include "platform/tween/Tweens.h"
#include "screens/IRewardReceiver.h"

namespace {
// The handle is typed as Component, so the interface is reached by a cast, which gives null when
// the payee is gone or is no receiver.
IRewardReceiver* ReceiverOf(const Ref<Component>& payee) { return dynamic_cast<IRewardReceiver*>(payee.Get()); }
}  // namespace

// The sequence's callback holds a raw this, so it must not outlive the panel.
MoneyRewardPanel::~MoneyRewardPanel() { _payout.Kill(); }

void MoneyRewardPanel::Show(IRewardReceiver* player, std::function<void()> onApply, std::function<void()> onDeny,
                            int rewardSize, std::function<void()> onGivePlayerMoney, bool isGiveMoneyToPlayer,
                            const std::string& roomId) {
    _rewardSize = rewardSize;
    Ref<MoneyRewardPanel> self(this);
    Ref<Component> payee(dynamic_cast<Component*>(player));
    RewardPanel::Show(
        [self, payee, onApply, rewardSize, onGivePlayerMoney, isGiveMoneyToPlayer] {
            // onApply below runs even when the panel is gone or no money is to be given; only the
            // payout depends on this check.
            if (MoneyRewardPanel* p = self.Get(); p && isGiveMoneyToPlayer)
                p->GiveMoneyToPlayer(ReceiverOf(payee), rewardSize, onGivePlayerMoney);
            if (onApply) onApply();
        },
        onDeny, fmt::format("{}", rewardSize), "", true, true, roomId);
}

void MoneyRewardPanel::GiveMoneyToPlayer(IRewardReceiver* player, int count, std::function<void()> onGivePlayerMoney) {
    GiveMoney(player, count, std::move(onGivePlayerMoney));
}

void MoneyRewardPanel::GiveMoney(IRewardReceiver* player, int count, std::function<void()> onGivePlayerMoney) {
    if (count <= 0 || !player || !RewardResource) return;
    GivePlayerMoneySound.Invoke();
    // At least 1, even with maxResourceCount at 0, so the divisions below are defined.
    const int loops = std::clamp(count, 0, std::max(1, maxResourceCount));
    // A count of 23 with a cap of 10 gives 10 loops of 2 and a rest of 3.
    const int countInIteration = count / loops;
    const int rest = count % loops;
    DebugX::ColorMessage(fmt::format("{0}   =  {1}   +  {2}  *  {3}", count, rest, countInIteration, loops),
                         glm::vec4(1.0f, 0.0f, 1.0f, 1.0f));
    // Shared by all copies of the callback, so units from the rest, the loops and FinishPayout add
    // to one total, and onGivePlayerMoney runs on the unit that completes it.
    auto added = std::make_shared<int>(0);
    auto onUnit = [added, count, onGivePlayerMoney] {
        ++*added;
        Debug::LogError(fmt::format("{0}/{1}", *added, count));
        if (*added == count && onGivePlayerMoney) onGivePlayerMoney();
    };
    // One payout at a time: one still running is handed over whole first.
    FinishPayout();
    // Set only after FinishPayout, which still needs the previous payee and the previous amounts.
    _payee = Ref<Component>(dynamic_cast<Component*>(player));
    // Counted as the player's from now on, so a save halfway keeps all of it.
    player->HoldReward(RewardResource, count);
    _loopsLeft = loops;
    _perLoop = countInIteration;
    _onUnit = onUnit;
    AddResourceInPlayer(player, rest, onUnit);
    Sequence flights = Tweens::Sequence();
    flights.AppendInterval(Time::fixedDeltaTime())
        .AppendCallback([this] { PayLoop(); })
        .SetLoops(loops)
        .SetUpdate(UpdateType::Fixed)
        .SetLink(*this);
    _payout = flights;
}

void MoneyRewardPanel::PayLoop() {
    if (_loopsLeft <= 0) return;
    // Counted off before paying, so a FinishPayout reached from inside the payment would not hand
    // over this portion again.
    --_loopsLeft;
    if (IRewardReceiver* r = ReceiverOf(_payee)) AddResourceInPlayer(r, _perLoop, _onUnit);
}

void MoneyRewardPanel::FinishPayout() {
    _payout.Kill();
    // With 6 loops of 2 left, 12 units go over in one call. Clearing the loops before paying means
    // a repeated call finds nothing owed.
    const int units = _loopsLeft * _perLoop;
    _loopsLeft = 0;
    if (units > 0)
        if (IRewardReceiver* r = ReceiverOf(_payee)) AddResourceInPlayer(r, units, _onUnit);
}

void MoneyRewardPanel::AddResourceInPlayer(IRewardReceiver* player, int n, std::function<void()> onAddResource) {
    // A rest of 0, as when 20 splits into 10 loops of 2, ends here without a call to the receiver.
    if (n <= 0 || !player || !RewardResource) return;
    player->AddRewardResource(RewardResource, n, spawnArea.RandomValue(), std::move(onAddResource));
}

void MoneyRewardPanel::OnDestroy() {
    // Earned is earned: a panel going away mid-payout hands over the rest at once.
    FinishPayout();
    RewardPanel::OnDestroy();
}
