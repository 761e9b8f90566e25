// A headless world with the real player and one bank whose counter and rates come from the local settings.
#pragma once
#include <string>
#include <vector>
#include "platform/Log.h"
#include "platform/physics/BoxCollider.h"
#include "player/PlayerFixture.h"
#include "production/ExchangeModule.h"
#include "production/ExchangerRate.h"
#include "world/Bank.h"

namespace exchange_test {

// The settings come back by reference, so a test can write a value here and code that reads the
// same settings afterwards sees it.
inline ProjectGameSettings& Settings() { return *ProjectServerInterface::GetGameSettings(); }

// The exchanger's numbers of the worked examples: rates 10, 25, 5 and speed 2.
inline void SetExchangerSettings(float startSpeed = 2.0f, float speedStep = 0.2f) {
    auto& upgrades = Settings().gameplaySettings.upgrades;
    upgrades.coinsRate.startBitcoinRate = 10;
    upgrades.coinsRate.startEthereumRate = 25;
    upgrades.coinsRate.startDogeRate = 5;
    upgrades.exchanger.startSpeed = startSpeed;
    upgrades.exchanger.defaultSpeedUpgrade = speedStep;
    upgrades.exchanger.upgradeSpeedPrice.startUpgradePrice = 5;
    upgrades.exchanger.upgradeSpeedPrice.startStep = 0.5f;
    upgrades.exchanger.upgradeRatePrice.startUpgradePrice = 50;
    upgrades.exchanger.upgradeRatePrice.startStep = 0.5f;
}

// A bank with its counter and rate objects, set up as the room would, not yet bought.
inline Bank* MakeBank(Scene& scene, const std::string& name, Transform* parent = nullptr) {
    GameObject* go = scene.CreateGameObject(name, parent);
    // The bank stays inactive while its exchanger, rate and positions are wired below, and is
    // switched on only when all of them are set, so it never becomes active half built.
    go->SetActive(false);
    Bank* bank = go->AddComponent<Bank>();
    GameObject* zone = scene.CreateGameObject(name + "Exchanger", &go->transform());
    ExchangeModule* exchanger = zone->AddComponent<ExchangeModule>();
    ExchangerRate* rate = zone->AddComponent<ExchangerRate>();
    rate->UpgradeSettings.ExchangeRatesUpgradeSteps = {2, 5, 1};
    exchanger->_exchangeRate = rate;
    exchanger->takeMoneyPosition = &scene.CreateGameObject("Counter", &zone->transform())->transform();
    exchanger->spawnResourcePosition = &scene.CreateGameObject("Spawn", &zone->transform())->transform();
    bank->exchangeModule = exchanger;
    bank->UpgradableObjects = {exchanger, rate};
    go->SetActive(true);
    return bank;
}

struct ExchangeWorld : PlayerWorld {
    Bank* bank = nullptr;
    ExchangeModule* exchanger = nullptr;
    ExchangerRate* rate = nullptr;
    // The player's own zone, as the exchanger's trigger sees it.
    BoxCollider* playerZone = nullptr;
    int payoutSounds = 0;
    int intakeSounds = 0;

    explicit ExchangeWorld(float startSpeed = 2.0f) {
        // The settings are written before the bank is made and loaded, so the chosen start speed
        // is already in place when the objects are set up.
        SetExchangerSettings(startSpeed);
        bank = MakeBank(scene, "Bank");
        exchanger = bank->exchangeModule;
        rate = exchanger->ExchangeRate();
        exchanger->outResource = Dollar();
        GameObject* zone = scene.CreateGameObject("Zone", &player->transform());
        zone->tag = "Player";
        playerZone = zone->AddComponent<BoxCollider>();
        playerZone->SetIsTrigger(true);
        // Init hands over the player and room before any SetData call. A null record stands for a
        // start with no saved data.
        bank->Init(player, nullptr, room);
        bank->SetData(nullptr);
        exchanger->SetData(nullptr);
        rate->SetData(nullptr);
        // Both handlers capture this, so a world must stay where it was built; they would go on
        // counting into the old object after a copy or move.
        exchanger->GivePlayerMoneySound.Subscribe([this] { ++payoutSounds; });
        exchanger->TakeResourcesFromPlayerSound.Subscribe([this] { ++intakeSounds; });
    }

    Resource* Dogecoin() { return Kind(CurrencyType::Dogecoin); }
    // Adds the items one at a time, then runs a second so that they land. An item still on its way
    // is missing from GetCount, so a count read without that wait would come out short.
    void Give(Resource* kind, int n) {
        for (int i = 0; i < n; ++i) player->AddResource(kind, StackType::Main, nullptr);
        Seconds(1.0f);
    }
    // Leaves the wallet as it is: money given before this call can still be counted in full
    // afterwards.
    void Buy() { bank->FreeUpgrade(); }
    // Calls the trigger handler directly, so the player need not stand at the counter and no
    // physics overlap has to occur.
    void Enter() { exchanger->OnTriggerEnter(*playerZone); }
    void Leave() { exchanger->OnTriggerExit(*playerZone); }
    // Frames of exactly one physics step.
    void Steps(int n) {
        for (int i = 0; i < n; ++i) driver.Step(Time::fixedDeltaTime());
    }
};

}  // namespace exchange_test
