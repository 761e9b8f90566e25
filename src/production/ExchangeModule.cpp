/*
 * Turns the player's resources into outResource while the player stands in the trigger. Entering
 * starts ExchangeRoutine, which takes units one by one and sums their worth in _award; running out
 * or stepping away leads to EndExchange, which passes the sum to GiveMoney. From there it moves
 * through _payoutPending and _payoutFlights until it lands, and UnitsInFlight adds these up for
 * the save. Init has to come before Activate, because without a player the routine ends at once.
 */
#include "production/ExchangeModule.h"
#include <algorithm>
#include <limits>
#include <fmt/format.h>
#include "core/DebugX.h"
#include "core/Resource.h"
#include "platform/Debug.h"
#include "platform/GameObject.h"
#include "platform/RoutineWaits.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/tween/Tweens.h"
#include "player/PlayerController.h"
#include "player/Resource3D.h"
#include "production/ExchangerRate.h"
#include "production/Storage.h"
#include "services/AnalyticsEvents.h"
#include "upgrades/ProjectGameSettings.h"
#include "world/Building.h"

namespace {

// Taken crypto vanishes into the counter when it arrives.
void DestroyArrivedItem(IStackable* item) {
    if (auto* stored = dynamic_cast<StorableItem*>(item)) stored->scene().Destroy(&stored->gameObject());
}

}  // namespace

// With a limit of 30, a count of 100 gives 30 bundles of 3 and a rest of 10, and a count of 7
// gives 7 bundles of 1 with no rest. There are never more bundles than units, so per is at least
// 1, and rest + bundles * per always equals the count.
ExchangePayout ExchangePayout::Make(int count, int maxBundles) {
    ExchangePayout payout;
    if (count <= 0) return payout;
    payout.bundles = std::min(count, std::max(1, maxBundles));
    payout.per = count / payout.bundles;
    payout.rest = count % payout.bundles;
    return payout;
}

ExchangeModule::~ExchangeModule() {
    if (PlayerController* p = _player.Get()) p->OnCountValueInFlight.Unsubscribe(_inFlightHandler);
}

void ExchangeModule::Init(PlayerController* player, std::shared_ptr<BuildingData> buildingData, Building* owner) {
    // A repeated Init drops the old subscription first, or the same units would be reported twice.
    if (PlayerController* previous = _player.Get()) previous->OnCountValueInFlight.Unsubscribe(_inFlightHandler);
    _inFlightHandler = 0;
    _player = Ref<PlayerController>(player);
    if (player) {
        // What the player has earned here is saved with the wallet, whether or not it has landed.
        Ref<ExchangeModule> self(this);
        _inFlightHandler = player->OnCountValueInFlight.Subscribe([self](std::vector<ResourceCount>& owed) {
            if (const ExchangeModule* m = self.Get())
                PlayerController::AddCount(owed, m->outResource, m->UnitsInFlight());
        });
    }
    _buildingData = std::move(buildingData);
    _owner = owner;
    if (storage) storage->SetOwner(owner);
}

void ExchangeModule::Activate() {
    Resources.clear();
    _isActive = true;
    // Whoever bought the bank stands on this spot already and entered while it was closed:
    // serve them as if they had just stepped in.
    if (PhysicsWorld* world = PhysicsWorld::Of(scene()))
        for (Collider* zone : gameObject().GetComponents<Collider>())
            for (Collider* other : world->Touching(*zone)) OnTriggerEnter(*other);
}

int ExchangeModule::GetcurrentExchangeRate(const Resource* resource) const {
    return _exchangeRate ? _exchangeRate->GetcurrentExchangeRate(resource) : 0;
}

void ExchangeModule::SetOnUpgradeActions(std::function<void()> onUpgradeSpeed, std::function<void()> onUpgradeRates) {
    OnUpgrade = std::move(onUpgradeSpeed);
    // Without a rate object the second action is dropped.
    if (_exchangeRate) _exchangeRate->OnUpgrade.push_back(std::move(onUpgradeRates));
}

void ExchangeModule::OnTriggerEnter(Collider& other) {
    if (!_isActive || !other.gameObject().CompareTag("Player")) return;
    // A second player collider entering must not restart a running exchange: the units
    // already taken would never be paid.
    if (IsExchanging() || _isExchange) return;
    _exchangeRoutine = StartRoutine(ExchangeRoutine());
}

void ExchangeModule::OnTriggerExit(Collider& other) {
    if (!_isActive || !other.gameObject().CompareTag("Player")) return;
    StopExchange();
}

Routine ExchangeModule::ExchangeRoutine() {
    _award = 0;
    // Taking begins once the player stands still. A player who no longer exists also ends the
    // wait, so the routine cannot hang here.
    co_await WaitUntil([this] {
        PlayerController* p = _player.Get();
        return !p || !p->IsMove();
    });
    if (!_player) co_return;
    // The flag stays set after the routine has finished and is cleared in StopExchange, so the
    // player has to leave before another exchange can start.
    _isExchange = true;
    // The list of this moment: an upgrade during the exchange applies to the next one.
    const std::vector<ResourceExchangeRate> rates =
        _exchangeRate ? _exchangeRate->CurrentRates() : std::vector<ResourceExchangeRate>{};
    // The speed divides the base time: at speed 2 a unit takes half as long. It is read once, so
    // the pace stays the same for the whole exchange.
    const float speed = Speed();
    // A zero speed would never finish a unit; such a level takes the base time.
    const float unitTime = _player->ExchangeOneMoneyTime() / (speed > 0.0f ? speed : 1.0f);
    for (const ResourceExchangeRate& entry : rates) {
        Resource* kind = entry.resource;
        if (!kind || !_player) continue;
        const int held = _player->GetCount(kind);
        if (held > 0) StartTakeResourceFromPlayerSound();
        // Player and amount are checked again for each unit, since both can change during the
        // wait.
        while (_player && _player->GetCount(kind) >= 1) {
            _player->SpendMoney(
                kind, takeMoneyPosition, glm::vec3(0.0f), [](IStackable* item) { DestroyArrivedItem(item); }, 1, true);
            // Added as soon as the unit is taken and before the wait, so an exchange stopped at
            // the wait still pays for it. Three units at a rate of 5 make 15.
            _award += entry.exchangeRate;
            co_await WaitForSeconds(unitTime);
        }
        if (held > 0)
            AnalyticsEvents::Instance().CashExchangeEvent(kind->AnalyticsId(), held, held * entry.exchangeRate,
                                                          _owner ? _owner->AnalyticsSettings.AnalyticsRoomId()
                                                                 : std::string());
    }
    EndExchange();
}

// The routine is stopped first so that it takes no further unit while the sum is paid. If it was
// still waiting for the player to stand still, _isExchange is false: nothing was taken and nothing
// is owed.
void ExchangeModule::StopExchange() {
    StopRoutine(_exchangeRoutine);
    _exchangeRoutine.Reset();
    if (_isExchange) {
        _isExchange = false;
        EndExchange();
    }
}

// The sum is cleared after the payment, so the second call, made when the player leaves after a
// finished exchange, pays nothing.
void ExchangeModule::EndExchange() {
    _resourceCount = _award;
    GiveMoney(_award);
    StopTakeResourceFromPlayerSound();
    _award = 0;
}

void ExchangeModule::GiveMoney(int count) {
    if (count <= 0) return;
    GivePlayerMoneySound.Invoke();
    const ExchangePayout payout = ExchangePayout::Make(count, maxResourceCount);
    DebugX::ColorMessage(fmt::format("{0}  =  {1}  +  {2}  *  {3}", count, payout.rest, payout.per, payout.bundles),
                         glm::vec4(1.0f, 0.0f, 1.0f, 1.0f));
    AddResourceInPlayer(payout.rest);
    // One bundle per physics step, whatever the frame rate.
    const int per = payout.per;
    // Booked in full before the first bundle leaves, so a save between two steps still sees the
    // unsent part. For 30 bundles of 3 it rises by 90 and falls by 3 per step. It is added to, not
    // set, because an earlier payout may still be running.
    _payoutPending += payout.bundles * per;
    Sequence flights = Tweens::Sequence();
    flights.AppendInterval(Time::fixedDeltaTime())
        .AppendCallback([this, per] {
            // Lowered just before the same units are booked as a flight, or they would be counted
            // twice.
            _payoutPending -= per;
            AddResourceInPlayer(per);
        })
        .SetLoops(payout.bundles)
        .SetUpdate(UpdateType::Fixed)
        .SetLink(*this);
}

// Sends one visible item that stands for count units. The units reach the player only when the
// jump ends; until then they are listed in _payoutFlights.
void ExchangeModule::AddResourceInPlayer(int count) {
    if (count <= 0) return;
    PlayerController* player = _player.Get();
    if (!player || !outResource || !spawnResourcePosition) return;
    Resource3D* item = outResource->SpawnResource<Resource3D>(*spawnResourcePosition, player->LastChunk());
    if (!item) return;
    Resources.push_back(item);
    _payoutFlights.push_back({Ref<Resource3D>(item), count});
    // The handlers hold Refs because the module, the player or the item may be destroyed before
    // the item lands.
    Ref<ExchangeModule> self(this);
    Ref<Resource3D> flying(item);
    item->OnTake.Subscribe([self, flying] {
        if (ExchangeModule* m = self.Get()) m->RemoveResource(flying.Get());
    });
    Ref<PlayerController> target = _player;
    Resource* kind = outResource;
    item->LocalJumpAlignment(&player->transform(), spawnArea.RandomValue(), [self, target, flying, kind, count] {
        // From here the player holds the units (the stack counts what is still landing).
        if (ExchangeModule* m = self.Get()) m->LandPayout(flying.Get());
        PlayerController* p = target.Get();
        if (!p) return;
        if (Resource3D* landed = flying.Get()) p->AddResource(landed, StackType::Main, nullptr);
        // The landed item was the first unit, so the loop starts at 1: for a count of 4 it adds 3
        // more.
        for (int i = 1; i < count; ++i) p->AddResource(kind, StackType::Main, nullptr);
    });
}

void ExchangeModule::RemoveResource(Resource3D* item) { std::erase(Resources, item); }

// Flights whose item no longer exists are dropped along the way, so a null item is fine here and
// the list does not fill up with dead entries.
void ExchangeModule::LandPayout(const Resource3D* item) {
    std::erase_if(_payoutFlights, [item](const PayoutFlight& f) {
        const Resource3D* flying = f.item.Get();
        return !flying || flying == item;
    });
}

// Right after a payment of 100 with a limit of 30, the rest of 10 is flying and 90 are pending,
// which makes 100. The sum is built in a wider type and then held between 0 and the largest int,
// so it cannot wrap around.
int ExchangeModule::UnitsInFlight() const {
    long long units = static_cast<long long>(_award) + _payoutPending;
    for (const PayoutFlight& f : _payoutFlights)
        if (f.item) units += f.units;
    return units > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max()
                                                   : static_cast<int>(std::max(0LL, units));
}

void ExchangeModule::StartTakeResourceFromPlayerSound() {
    // Called for each kind in turn, so the previous sound loop has to end first or two would
    // overlap.
    StopTakeResourceFromPlayerSound();
    _takeSoundRoutine = StartRoutine(TakeSoundRoutine());
}

void ExchangeModule::StopTakeResourceFromPlayerSound() {
    StopRoutine(_takeSoundRoutine);
    _takeSoundRoutine.Reset();
}

Routine ExchangeModule::TakeSoundRoutine() {
    while (true) {
        TakeResourcesFromPlayerSound.Invoke();
        // Without an interval the sound plays once per kind.
        if (TakeResourcesFromPlayerSoundFrequency <= 0.0f) co_return;
        co_await WaitForSeconds(TakeResourcesFromPlayerSoundFrequency);
    }
}

std::vector<UpgradeDescription> ExchangeModule::GetUpgradeDescription() {
    const float speed = Speed();
    const auto& settings = _currentStage ? _currentStage->Settings() : UpgradeSettings;
    Debug::LogError(fmt::format("{0} {1}", speed, settings.StartSpeed));
    // The speed is shown relative to the start: 3 against a start of 2 reads 150%, and a step of
    // 0.5 reads +50%. A start speed of 0 shows 0% and avoids the division.
    const int percent = settings.StartSpeed > 0.0f ? static_cast<int>(speed / settings.StartSpeed * 100.0f) : 0;
    return {UpgradeDescription{"交换:", fmt::format("{0}%", percent),
                               fmt::format("(+{0}%)", settings.UpgradeStatValueStep * 100.0f)}};
}

void ExchangeModule::LoadConfig() {
    ProjectGameSettings* settings = ProjectServerInterface::GetGameSettings();
    // Without settings the values already in UpgradeSettings stay.
    if (!settings) return;
    const auto& exchanger = settings->gameplaySettings.upgrades.exchanger;
    exchanger.upgradeSpeedPrice.ApplyTo(UpgradeSettings);
    UpgradeSettings.StartSpeed = exchanger.startSpeed;
    UpgradeSettings.UpgradeStatValueStep = exchanger.defaultSpeedUpgrade;
}

void ExchangeModule::Initialize() {
    UpgradableBase::Initialize();
    // Built after the base call, so the record takes the level and price as that call leaves them.
    Data = std::make_shared<ExchangerData>(_level, _currentPrice);
}

void ExchangeModule::OnUpgradeHandler() {
    UpgradableBase::OnUpgradeHandler();
    if (OnUpgrade) OnUpgrade();
}
