// A farm's special-coin spawner: while the player stands in the farm's zone it can put one special
// coin on the farm's tray, which pays through the canvas's special-coin reward panel.
#pragma once
#include <functional>
#include <string>
#include <glm/vec2.hpp>
#include "platform/Event.h"
#include "platform/Ref.h"
#include "production/GenerateResourceModule.h"

class BuyTrigger;
class MoneyRewardPanel;
class SuperCoinResource3D;

class SupercoinGenerator : public GenerateResourceModule {
public:
    ~SupercoinGenerator() override;

    // Scene data: local ranges of a coin's landing point on the tray, and the farm's zone.
    glm::vec2 XSpawnPosRange{-0.5f, 0.5f};
    glm::vec2 ZSpawnPosRange{-0.5f, 0.5f};
    Ref<BuyTrigger> Trigger;
    // The canvas's special-coin reward panel.
    Ref<MoneyRewardPanel> RewardScreen;

    // Run once, the next time the player enters the zone (the room arms it).
    std::function<void()> OnPlayerInRange;
    // The price the coin's reward is measured by: the room's first bank's next rate upgrade.
    std::function<int()> ExchangeRateUpgradePrice;

    bool PlayerInRange() const { return _playerInRange; }
    // The coin on show, if any.
    SuperCoinResource3D* SuperCoin() const;

    // A room without a bank gives no price function: such a farm never gets a coin.
    void Init(Building* owner, std::function<bool()> generatingCondition,
              std::function<int()> exchangeRateUpgradePrice);
    // The coin comes only from the controller, never from a production loop.
    void StartGenerate() override {}
    void Generate() override;
    void SpawnResource() override;
    void SetActiveSuperCoin(bool isActive);

    void Awake() override;
    void OnDestroy() override;

private:
    void EnterZone();
    void ExitZone();

    bool _playerInRange = false;
    Ref<SuperCoinResource3D> _superCoin;
    EventHandlerId _enterId = 0, _exitId = 0;
};
