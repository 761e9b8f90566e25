// Buildings for tests: a plain concrete building and a builder that sets scene data before creation.
#pragma once
#include <string>
#include "world/Building.h"
#include "world/WorldTestKit.h"

namespace world_test {

class TestBuilding : public Building {
public:
    int screensShown = 0;
    int notEnoughMoney = 0;
    std::vector<UpgradeDescription> GetUpgradeDescription() override { return {}; }

protected:
    void ShowUpgradeScreen() override { ++screensShown; }
    void NotEnoughMoneyHandler() override {
        ++notEnoughMoney;
        Building::NotEnoughMoneyHandler();
    }
};

// Scene data is set while the object is inactive, then the object is switched on (creation runs).
template <typename B = TestBuilding>
B* MakeBuilding(Scene& scene, const std::string& name, int priority, int price, Resource* kind, bool withPads = true) {
    GameObject* go = scene.CreateGameObject(name);
    go->SetActive(false);
    B* b = go->AddComponent<B>();
    b->priority = priority;
    b->UpgradeSettings.StartPrice = price;
    b->SetUpgradeResource(kind);
    GameObject* open = scene.CreateGameObject(name + "/Open", &go->transform());
    b->openBuilding = open;
    if (withPads) {
        GameObject* pad = scene.CreateGameObject("BuyPad", &go->transform());
        b->buyTrigger = pad->AddComponent<BuyTrigger>();
        GameObject* up = scene.CreateGameObject("UpgradePad", &go->transform());
        b->upgradeTrigger = up->AddComponent<BuyTrigger>();
        GameObject* label = scene.CreateGameObject("Price", &go->transform());
        b->visualModule.tbPrice = label->AddComponent<TextMesh>();
    }
    go->SetActive(true);
    return b;
}

}  // namespace world_test
