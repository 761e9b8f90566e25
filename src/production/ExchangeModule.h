// The bank's counter: takes the player's crypto unit by unit at an upgradable speed and pays dollars back.
#pragma once
#include <functional>
#include <memory>
#include <vector>
#include "core/Vector3Interval.h"
#include "platform/Event.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "upgrades/ExchangerUpgradeStage.h"
#include "upgrades/ObjectData.h"
#include "upgrades/UpgradableBase.h"
#include "upgrades/UpgradeStageSettings.h"

class Building;
class ExchangerRate;
class PlayerController;
class Resource;
class Resource3D;
class Storage;
class Transform;

// How one payment is split: `rest` units in one flight at once, then `bundles` flights of `per`.
struct ExchangePayout {
    int bundles = 0;
    int per = 0;
    int rest = 0;
    // Nothing for count <= 0; maxBundles below 1 counts as 1.
    static ExchangePayout Make(int count, int maxBundles);
};

// Lives on the exchange zone's trigger object; the bank hands it the player and switches it on.
class ExchangeModule : public UpgradableBase<ExchangerData, ExchangerUpgradeStage, ExchangerUpgadeStageSettings> {
public:
    ~ExchangeModule() override;

    // Scene data.
    Storage* storage = nullptr;
    Resource* outResource = nullptr;
    Transform* takeMoneyPosition = nullptr;
    Transform* spawnResourcePosition = nullptr;
    ExchangerRate* _exchangeRate = nullptr;
    int maxResourceCount = 30;
    Vector3Interval spawnArea;
    // Seconds between two intake sounds.
    float TakeResourcesFromPlayerSoundFrequency = 0.3f;

    // Sound hooks: the payout, and each repeat of the intake sound.
    Event<> GivePlayerMoneySound;
    Event<> TakeResourcesFromPlayerSound;

    // Paid-out items still in flight.
    std::vector<Resource3D*> Resources;
    // Told after each speed upgrade.
    std::function<void()> OnUpgrade;

    ExchangerRate* ExchangeRate() const { return _exchangeRate; }
    float Speed() const { return _currentStage ? _currentStage->Speed() : UpgradeSettings.StartSpeed; }
    bool IsActive() const { return _isActive; }
    bool IsExchange() const { return _isExchange; }
    bool IsExchanging() const { return static_cast<bool>(_exchangeRoutine) && IsRoutineRunning(_exchangeRoutine); }
    bool IsTakeSoundPlaying() const {
        return static_cast<bool>(_takeSoundRoutine) && IsRoutineRunning(_takeSoundRoutine);
    }
    int Award() const { return _award; }
    // Dollars earned here that have not reached the player's wallet yet: the award of an
    // exchange not paid, bundles not sent and items still flying. A save counts them in.
    int UnitsInFlight() const;
    // The amount of the last payment.
    int LastPayment() const { return _resourceCount; }

    void Init(PlayerController* player, std::shared_ptr<BuildingData> buildingData, Building* owner);
    void Activate();
    int GetcurrentExchangeRate(const Resource* resource) const;
    // onUpgradeSpeed replaces any earlier one; onUpgradeRates joins the rate object's list.
    void SetOnUpgradeActions(std::function<void()> onUpgradeSpeed, std::function<void()> onUpgradeRates);

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    void StopExchange();
    void EndExchange();
    void GiveMoney(int count);
    void AddResourceInPlayer(int count);
    void RemoveResource(Resource3D* item);
    void StartTakeResourceFromPlayerSound();
    void StopTakeResourceFromPlayerSound();

    std::vector<UpgradeDescription> GetUpgradeDescription() override;
    UpgradeButtonType ButtonType() const override { return UpgradeButtonType::ExchangeSpeed; }
    void LoadConfig() override;
    void Initialize() override;

protected:
    void OnUpgradeHandler() override;

private:
    Routine ExchangeRoutine();
    Routine TakeSoundRoutine();
    void LandPayout(const Resource3D* item);

    // A paid-out item on its way to the player and the units it carries.
    struct PayoutFlight {
        Ref<Resource3D> item;
        int units = 0;
    };

    int _award = 0;
    int _resourceCount = 0;
    bool _isExchange = false;
    bool _isActive = false;
    Ref<PlayerController> _player;
    Building* _owner = nullptr;
    std::shared_ptr<BuildingData> _buildingData;
    RoutineHandle _exchangeRoutine;
    RoutineHandle _takeSoundRoutine;
    // Units of payouts whose bundles have not been sent yet.
    int _payoutPending = 0;
    std::vector<PayoutFlight> _payoutFlights;
    EventHandlerId _inFlightHandler = 0;
};
