/*
 * Takes a building from hidden to open, bought and upgraded. Awake ties the buy pad to TakeMoney
 * and StopTakeMoney, and the upgrade pad to a progress bar that ends in ShowUpgradeScreen. Paying
 * is a routine that lowers _currentPrice group by group; once the price is 0, Upgrade is called by
 * the routine or, if the player leaves before it ends, by StopTakeMoney. OnBuyHandler marks the
 * building active and raises OnBuy.
 */
#include "world/Building.h"
#include <algorithm>
#include <fmt/format.h>
#include "core/DebugX.h"
#include "core/StorableItem.h"
#include "platform/Debug.h"
#include "platform/RoutineWaits.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "player/IStackable.h"
#include "screens/SoundPlayer.h"
#include "world/IBuyer.h"
#include "world/PaymentPlan.h"

namespace {

// Paid items vanish into the building when they arrive.
void DestroyArrivedItem(IStackable* item) {
    if (auto* c3d = dynamic_cast<StorableItem*>(item)) c3d->scene().Destroy(&c3d->gameObject());
}

}  // namespace

Transform* Building::BuyTriggerTransform() const {
    BuyTrigger* pad = buyTrigger.Get();
    return pad ? &pad->transform() : nullptr;
}

void Building::Awake() {
    // Replaces the base creation: level objects stay as the scene gave them.
    if (!_isOpen)
        if (GameObject* go = openBuilding.Get()) go->SetActive(false);
    if (BuyTrigger* pad = buyTrigger.Get()) {
        pad->OnEnterPlayer.Subscribe([this](IBuyer* p) { TakeMoney(p); });
        pad->OnExitPlayer.Subscribe([this](IBuyer*) { StopTakeMoney(); });
    }
    if (BuyTrigger* pad = upgradeTrigger.Get()) {
        pad->OnEnterPlayer.Subscribe([this](IBuyer* p) { StartShowUpgradeScreen(p); });
        pad->OnExitPlayer.Subscribe([](IBuyer* p) {
            if (p) p->EmptyProgress();
        });
    }
    EndMoveMoney();
}

void Building::Open() {
    if (_isOpen) return;
    _isOpen = true;
    if (GameObject* go = openBuilding.Get()) go->SetActive(true);
    Debug::LogError("openBuilding.SetActive(true)");
    if (isActivatePlayerArrow) OnOpenArrowBuilding.Invoke(this);
}

void Building::TakeMoney(IBuyer* buyer) {
    if (!buyer || !IsAbleToUpgrade()) return;
    // Kept in the member because StopTakeMoney may have to finish the purchase for this buyer
    // after the routine is stopped.
    player = buyer;
    // A second entry replaces the running payment, so two routines never lower the price at once.
    StopRoutine(_takeMoneyRoutine);
    _takeMoneyRoutine = StartRoutine(TakeMoneyRoutine());
}

Routine Building::TakeMoneyRoutine() {
    IBuyer* payer = player;
    Resource* resource = _upgradeResource;
    // The amount is fixed now: exactly this many units are paid even if the wallet changes.
    const int units = std::min(CurrentPrice(), payer->GetCount(resource));
    // Nothing to pay means either an empty wallet or a price of 0; the second case upgrades at
    // once.
    if (units <= 0) {
        if (CurrentPrice() != 0) NotEnoughMoneyHandler();
        else Upgrade(*payer);
        StopBuyingSound();
        co_return;
    }
    StartBuyingSound();
    const PaymentPlan plan =
        PaymentPlan::Make(units, payer->MinSpendMoneyTime(), payer->MaxSpendMoneyTime(), Time::fixedDeltaTime());
    const float start = Time::time();
    // Time is kept on the physics step; each group is paid in the step it falls due in.
    int step = 0;
    for (int g = 0; g < plan.Groups(); ++g) {
        // The step counter runs on across groups: groups due at steps 2 and 5 wait two steps, then
        // three more.
        for (; step < plan.GroupStep(g); ++step) co_await WaitForFixedUpdate();
        const int c = plan.GroupUnits(g);
        // The price drops before the items are sent, so a payment stopped at a later wait keeps
        // what was paid.
        _currentPrice -= c;
        EndMoveMoney();
        for (int k = 0; k < c; ++k) {
            payer->SpendMoney(
                resource, baseTakeResource, glm::vec3(0.0f), [](IStackable* item) { DestroyArrivedItem(item); }, 1,
                true);
        }
    }
    for (; step < plan.FinishStep(); ++step) co_await WaitForFixedUpdate();
    const int elapsedMs = static_cast<int>((Time::time() - start) * 1000.0f) % 1000;
    DebugX::ColorMessage(fmt::format("{0}", elapsedMs), glm::vec4(0.0f, 1.0f, 0.0f, 1.0f));
    // With a price of 50 and 30 in the wallet, 30 are paid, 20 remain and the not-enough handler
    // runs.
    if (CurrentPrice() != 0) NotEnoughMoneyHandler();
    else Upgrade(*payer);
    StopBuyingSound();
}

void Building::StopTakeMoney() {
    if (_takeMoneyRoutine) {
        StopRoutine(_takeMoneyRoutine);
        _takeMoneyRoutine.Reset();
        // The price can reach 0 while the routine still waits for its finish step. Leaving at that
        // moment stops the routine before its own Upgrade call, so the purchase is completed here.
        if (CurrentPrice() == 0 && player) Upgrade(*player);
    }
    StopBuyingSound();
}

void Building::StartBuyingSound() {
    // Ending the earlier loop first keeps a single sound routine per building.
    StopBuyingSound();
    _buyingSoundRoutine = StartRoutine(BuyingSoundRoutine());
}

void Building::StopBuyingSound() {
    StopRoutine(_buyingSoundRoutine);
    _buyingSoundRoutine.Reset();
}

Routine Building::BuyingSoundRoutine() {
    while (true) {
        if (SoundPlayer* sound = SpendingMoneySound.Get()) sound->PlaySound();
        // Without an interval the sound plays once per payment.
        if (BuiyngSoundFrequency <= 0.0f) co_return;
        co_await WaitForSeconds(BuiyngSoundFrequency);
    }
}

void Building::StartShowUpgradeScreen(IBuyer* buyer) {
    if (!buyer) return;
    buyer->FillProgress([this] { ShowUpgradeScreen(); }, nullptr);
}

void Building::EndMoveMoney() { visualModule.SetPrice(CurrentPrice()); }

void Building::OnBuyHandler() {
    UpgradableBase::OnBuyHandler();
    // Set before OnBuy is raised, so its listeners already see IsActive as true.
    _isActive = true;
    OnBuy.Invoke();
}

void Building::LoadData() {
    UpgradableBase::LoadData();
    // The label is written again because loading can change the price shown since Awake.
    EndMoveMoney();
}

void Building::Initialize() {
    UpgradableBase::Initialize();
    // The record is built after the base step, from the level and price that hold at that point.
    Data = std::make_shared<BuildingData>(_level, _currentPrice);
    EndMoveMoney();
}
