#include "production/SupercoinGenerator.h"
#include "core/Resource.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/Transform.h"
#include "player/PlayerController.h"
#include "player/SuperCoinResource3D.h"
#include "production/Storage.h"
#include "screens/MoneyRewardPanel.h"
#include "world/Building.h"
#include "world/BuyTrigger.h"
#include "world/Chunk.h"

SupercoinGenerator::~SupercoinGenerator() = default;

SuperCoinResource3D* SupercoinGenerator::SuperCoin() const { return _superCoin.Get(); }

void SupercoinGenerator::Awake() {
    GenerateResourceModule::Awake();
    BuyTrigger* zone = Trigger.Get();
    if (!zone) return;
    _enterId = zone->OnEnterPlayer.Subscribe([this](IBuyer*) { EnterZone(); });
    _exitId = zone->OnExitPlayer.Subscribe([this](IBuyer*) { ExitZone(); });
}

void SupercoinGenerator::OnDestroy() {
    if (BuyTrigger* zone = Trigger.Get()) {
        zone->OnEnterPlayer.Unsubscribe(_enterId);
        zone->OnExitPlayer.Unsubscribe(_exitId);
    }
}

void SupercoinGenerator::EnterZone() {
    _playerInRange = true;
    // Cleared before it runs: the action may arm the zones again.
    std::function<void()> once = std::move(OnPlayerInRange);
    OnPlayerInRange = nullptr;
    if (once) once();
}

void SupercoinGenerator::ExitZone() { _playerInRange = false; }

void SupercoinGenerator::Init(Building* owner, std::function<bool()> generatingCondition,
                              std::function<int()> exchangeRateUpgradePrice) {
    // Not a producer: no level, no bar, and the storage stays its producers' (the coin only lands there).
    CurrentChunk = owner ? owner->CurrentChunk() : nullptr;
    GeneratingCondition = std::move(generatingCondition);
    ExchangeRateUpgradePrice = std::move(exchangeRateUpgradePrice);
    if (owner) AnalyticsSettings = owner->AnalyticsSettings;
    // Nothing of its own is saved: the generator is ready at once.
    MarkInitialized();
}

void SupercoinGenerator::Generate() {
    if (_playerInRange) SpawnResource();
}

void SupercoinGenerator::SpawnResource() {
    if (_superCoin) return;
    if (!resource || !storage || !spawnPosition) return;
    // A farm that is not bought, or a room without a bank to price the reward, gets no coin.
    if (GeneratingCondition && !GeneratingCondition()) return;
    if (!ExchangeRateUpgradePrice) return;
    auto* coin = resource->SpawnResource<SuperCoinResource3D>(*spawnPosition, CurrentChunk);
    if (!coin) return;
    _superCoin = Ref<SuperCoinResource3D>(coin);
    Ref<SupercoinGenerator> self(this);
    coin->OnRemove.Subscribe([self] {
        if (SupercoinGenerator* g = self.Get()) g->_superCoin = nullptr;
    });
    Ref<MoneyRewardPanel> panel = RewardScreen;
    const std::string roomId = AnalyticsSettings.AnalyticsRoomId();
    coin->RewardWindow = [panel, roomId](PlayerController* player, std::function<void()> accept,
                                         std::function<void()> decline, int units, int) {
        if (MoneyRewardPanel* p = panel.Get()) p->Show(player, accept, decline, units, nullptr, true, roomId);
    };
    coin->Init(ExchangeRateUpgradePrice(), CurrentChunk ? CurrentChunk->Number() : 0);
    const glm::vec3 local(Random::Range(XSpawnPosRange.x, XSpawnPosRange.y), storage->transform().position().y,
                          Random::Range(ZSpawnPosRange.x, ZSpawnPosRange.y));
    Ref<Storage> target(storage);
    Ref<SuperCoinResource3D> flying(coin);
    // Placed like a produced item, but never counted in the storage.
    coin->LocalJumpAlignment(&storage->transform(), local, [target, flying] {
        if (target && flying) target->EndTakeResource(flying.Get());
    });
}

void SupercoinGenerator::SetActiveSuperCoin(bool isActive) {
    if (SuperCoinResource3D* coin = _superCoin.Get()) coin->gameObject().SetActive(isActive);
}
