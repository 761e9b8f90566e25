// A headless world of rooms with banks and doors, the default resource table and a plain wallet.
#pragma once
#include <memory>
#include <vector>
#include "ExchangeWorld.h"
#include "bootstrap/GameController.h"
#include "world/BuildingTestKit.h"
#include "world/Chunk.h"
#include "world/Door.h"

namespace exchange_test {

struct BankWorld : world_test::World {
    std::unique_ptr<ListResources> table = ListResources::CreateDefault();
    world_test::PlayerRig payer;

    BankWorld() : payer(world_test::MakePlayer(scene)) {
        ListResources::ResetInstance();
        table->ConfigLoaded = true;
        table->Singleton();
        SetExchangerSettings();
    }
    ~BankWorld() { ListResources::ResetInstance(); }

    Resource* Dollar() { return table->GetResource(CurrencyType::Dollar); }
    Resource* Bitcoin() { return table->GetResource(CurrencyType::Exchange); }

    // A bank with its records started as on a first start; its upgrades are paid in dollars.
    Bank* NewBank(const std::string& name) {
        Bank* bank = MakeBank(scene, name);
        bank->exchangeModule->SetUpgradeResource(Dollar());
        bank->exchangeModule->ExchangeRate()->SetUpgradeResource(Dollar());
        bank->SetData(nullptr);
        bank->exchangeModule->SetData(nullptr);
        bank->exchangeModule->ExchangeRate()->SetData(nullptr);
        return bank;
    }

    Chunk* NewRoom(const std::string& name) { return scene.CreateGameObject(name)->AddComponent<Chunk>(); }

    // The start-up over its two frames, with these rooms.
    GameController* StartUp(std::vector<Chunk*> rooms) {
        GameObject* go = scene.CreateGameObject("GameController");
        go->SetActive(false);
        GameController* game = go->AddComponent<GameController>();
        game->chunks = std::move(rooms);
        go->SetActive(true);
        Frames(2);
        return game;
    }

    void Pay(int dollars) { payer.buyer->wallet[Dollar()] = dollars; }
};

}  // namespace exchange_test
