// A reward panel whose bonus is an amount of one kind, paid onto the player's stack as a short
// shower of items: at most maxResourceCount flights, one physics step apart.
#pragma once
#include <functional>
#include <string>
#include "core/Vector3Interval.h"
#include "platform/Event.h"
#include "platform/Ref.h"
#include "platform/tween/Tween.h"
#include "screens/RewardPanel.h"

class IRewardReceiver;
class Resource;

class MoneyRewardPanel : public RewardPanel {
public:
    ~MoneyRewardPanel() override;

    // Scene data.
    Vector3Interval spawnArea;
    Resource* RewardResource = nullptr;
    int maxResourceCount = 50;
    std::string _configName = "reward";
    std::string RewardMultiplierConfigKey = "rewardMultiplier";
    // Raised when a payout starts (its sound).
    Event<> GivePlayerMoneySound;

    const std::string& ConfigName() const { return _configName; }
    // The reward size of the offer on show.
    int RewardSize() const { return _rewardSize; }

    // Shows the offer: accept (after the video) pays rewardSize when isGiveMoneyToPlayer, then
    // onApply; decline runs onDeny.
    void Show(IRewardReceiver* player, std::function<void()> onApply, std::function<void()> onDeny, int rewardSize,
              std::function<void()> onGivePlayerMoney, bool isGiveMoneyToPlayer, const std::string& roomId);
    using RewardPanel::Show;

    void GiveMoneyToPlayer(IRewardReceiver* player, int count, std::function<void()> onGivePlayerMoney);
    // count = rest + loops × countInIteration: the rest at once, then loops flights one physics
    // step apart. onGivePlayerMoney runs when the last unit has been added. Nothing for count ≤ 0.
    void GiveMoney(IRewardReceiver* player, int count, std::function<void()> onGivePlayerMoney);
    // One item that lands on the player and n - 1 units after it; nothing for n ≤ 0.
    void AddResourceInPlayer(IRewardReceiver* player, int n, std::function<void()> onAddResource);

    // Units of payouts started here and not yet handed to the player.
    int PendingUnits() const { return _loopsLeft * _perLoop; }
    void OnDestroy() override;

private:
    // Hands what is left of the running payout over at once (a newer payout, the panel going away).
    void FinishPayout();
    void PayLoop();

    int _rewardSize = 0;
    Ref<Component> _payee;
    Sequence _payout;
    int _loopsLeft = 0;
    int _perLoop = 0;
    std::function<void()> _onUnit;
};
