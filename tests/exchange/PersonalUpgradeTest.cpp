// The personal-upgrade station: its zone fills the head bar, then the decoration window opens.
#include <gtest/gtest.h>
#include "ExchangeWorld.h"
#include "screens/PanelBase.h"
#include "world/PersonalUpgrade.h"
#include "world/PersonalUpgradeTrigger.h"

using namespace exchange_test;

namespace {

struct StationWorld : ExchangeWorld {
    PersonalUpgrade* station = nullptr;
    PersonalUpgradeTrigger* zone = nullptr;
    PanelBase* window = nullptr;

    StationWorld() {
        GameObject* go = scene.CreateGameObject("PersonalUpgrade");
        // Kept inactive until the trigger zone and the player's spot are assigned, then activated
        // in one go.
        go->SetActive(false);
        station = go->AddComponent<PersonalUpgrade>();
        zone = scene.CreateGameObject("Zone", &go->transform())->AddComponent<PersonalUpgradeTrigger>();
        station->triggerModule = zone;
        GameObject* spot = scene.CreateGameObject("Spot", &go->transform());
        // The first test compares the player's final x and z with this spot, so its expected
        // numbers must change together with it.
        spot->transform().SetPosition({4, 0, 4});
        station->playerPosition = &spot->transform();
        go->SetActive(true);
        window = scene.CreateGameObject("DecorationWindow")->AddComponent<PanelBase>();
        station->Init(window);
    }
};

TEST(PersonalUpgrade, StandingInTheZoneOpensTheWindow) {
    StationWorld w;
    int entered = 0;
    w.zone->OnEnterPlayer.Subscribe([&](PlayerController* p) {
        EXPECT_EQ(p, w.player);
        ++entered;
    });
    // The enter event is raised inside this call, before any frame runs, while the window has to
    // wait for the bar. That is why one entry and a hidden window are both expected right after
    // it.
    w.zone->OnTriggerEnter(*w.playerZone);
    EXPECT_EQ(entered, 1);
    EXPECT_FALSE(w.window->IsShown());
    w.Seconds(4.0f);
    EXPECT_TRUE(w.window->IsShown());
    // The player is walked to the station's spot.
    const glm::vec3 at = w.player->transform().position();
    EXPECT_NEAR(at.x, 4.0f, 0.05f);
    EXPECT_NEAR(at.z, 4.0f, 0.05f);
}

TEST(PersonalUpgrade, LeavingBeforeTheBarIsFullOpensNothing) {
    StationWorld w;
    w.zone->OnTriggerEnter(*w.playerZone);
    // Two frames are too few to fill the bar. The four seconds after the exit would be enough to
    // open the window, as the test above shows, so a bar that kept filling without the player
    // would be caught.
    w.Frames(2);
    w.zone->OnTriggerExit(*w.playerZone);
    w.Seconds(4.0f);
    EXPECT_FALSE(w.window->IsShown());
}

TEST(PersonalUpgrade, PriceComesFromTheUpgradeTable) {
    StationWorld w;
    // The price is written before SetData runs with no record, so 750 can only have come from the
    // table.
    Settings().gameplaySettings.upgrades.upgradeTable.purchasePrice = 750;
    w.station->SetData(nullptr);
    EXPECT_EQ(w.station->CurrentPrice(), 750);
    EXPECT_TRUE(w.station->GetUpgradeDescription().empty());
}

}  // namespace
