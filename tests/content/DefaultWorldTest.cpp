/*
 * Starts the real default world through GameScenarioHost, without a window, and plays it: the
 * tests steer the joystick, step frames and look at the buildings, wallet and scene that result.
 * The DefaultWorld fixture gives each test its own data folder and a clock that advances with the
 * frames played, so a save can be written and reloaded at a chosen time later. Fixtures derived
 * from it add saving and restarting or walking along the aisles. The tests range from layout ids
 * and settings bounds to buying, offline production, the door between the rooms and objects that
 * burst.
 */
#include <gtest/gtest.h>
#include "FirstLook.h"
#include <filesystem>
#include <set>
#include <unistd.h>
#include "app/GameRuntime.h"
#include "app/GameScenarioHost.h"
#include "content/DefaultWorld.h"
#include "player/PlayerController.h"
#include "content/WorldLayout.h"
#include "bootstrap/GameController.h"
#include "core/ListResources.h"
#include "core/Resource.h"
#include "persistence/DateTime.h"
#include "persistence/SavingManager.h"
#include "platform/Application.h"
#include "platform/DataFolder.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/input/FixedJoystick.h"
#include "platform/MeshRenderer.h"
#include "platform/physics/Rigidbody.h"
#include "production/DestroyedObject.h"
#include "production/Farm.h"
#include "production/OfflineResourceGenerator.h"
#include "production/Storage.h"
#include "upgrades/IUpgradable.h"
#include "upgrades/UpgradeStageSettings.h"
#include "upgrades/Upgrades.h"
#include "world/Building.h"
#include "world/BuyTrigger.h"
#include "world/Chunk.h"
#include "workers/Slave.h"
#include "workers/SlaveHouse.h"

namespace {

struct DefaultWorld : ::testing::Test {
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("content_world_" + std::to_string(::getpid()));
    DateTime now = DateTime::FromParts(2026, 6, 1, 12, 0, 0, 0, DateTimeKind::Local);
    std::unique_ptr<GameScenarioHost> host;
    double played = 0.0;

    void SetUp() override {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        // The options and the world builder have to be set before Start() creates a host. The
        // fixed seed makes runs repeatable.
        GameRuntimeOptions o;
        o.dataDir = folder.string();
        o.seed = 1;
        GameRuntime::Configure(o);
        GameRuntime::SetWorldBuilder(&BuildDefaultWorld);
        // The game's clock is the start time plus the seconds played, so simulated time decides
        // how long a player was away, not the speed of the test.
        DateTime::SetNowProvider([this] { return now + TimeSpan::FromSeconds(played); });
    }
    void TearDown() override {
        // The host goes first, while the clock and data folder it was started with are still in
        // place.
        host.reset();
        Application::Reset();
        DateTime::SetNowProvider({});
        DataFolder::SetOverride({});
        std::filesystem::remove_all(folder);
    }
    // A test that starts twice must reset host itself before the second call: make_unique builds
    // the new host before the assignment destroys the old one.
    void Start() {
        Application::Reset();
        played = 0.0;
        host = std::make_unique<GameScenarioHost>();
    }
    // Start-up, then the first look chosen when the start is a fresh one.
    void StartAndPlay() {
        Start();
        Seconds(0.1f);
        ChooseFirstLook(host->scene(), [this](float s) { Seconds(s); });
    }
    void Seconds(float s) {
        // Adding a half rounds to the nearest whole frame at 30 a second: 0.1 s gives 3 frames,
        // and 1/30 s gives 1 even if the product falls just short of one.
        const int frames = static_cast<int>(s * 30.0f + 0.5f);
        for (int i = 0; i < frames; ++i) {
            host->StepFrame();
            played += host->FrameDelta();
        }
    }
    GameController* game() { return host->game(); }
    PlayerController* player() { return host->scene().FindObjectOfType<PlayerController>(true); }
    // Gives null both for an unknown path and for an object without a Building, so callers assert
    // on the result.
    Building* Find(const std::string& path) {
        GameObject* go = host->scene().Find(path);
        return go ? go->GetComponent<Building>() : nullptr;
    }
    int Dollars() { return player()->GetCount(ListResources::Instance()->GetResource(0)); }
    // Steers the joystick straight at the target until the player stands on it.
    void WalkTo(glm::vec3 target) {
        FixedJoystick* j = host->joystick();
        // At most 600 single-frame steps, which is 20 seconds. If something blocks the way the
        // loop simply runs out, so a caller that depends on arriving must check the position.
        for (int i = 0; i < 30 * 20; ++i) {
            glm::vec3 d = target - *host->PlayerPosition();
            // Height is ignored, since targets may lie above or below the player's own position.
            d.y = 0;
            // Besides ending the walk, this keeps normalize below from being given a vector of
            // length zero.
            if (glm::length(d) < 0.3f) break;
            j->InjectDirection(glm::normalize(glm::vec2(d.x, d.z)));
            Seconds(1.0f / 30.0f);
        }
        j->InjectRelease();
        // One more frame lets the player take in the released joystick before the caller goes on.
        Seconds(1.0f / 30.0f);
    }
};

TEST_F(DefaultWorld, LayoutIdsAreUniqueAndEveryRoomHasItsBuildings) {
    // Rooms, sites and the player share one range of ids, so a single set is used for all; insert
    // reports false in second for a duplicate.
    std::set<int> ids;
    for (const RoomLayout& r : WorldLayout::Rooms()) EXPECT_TRUE(ids.insert(r.id).second) << r.name;
    for (const SiteLayout& s : WorldLayout::Sites()) EXPECT_TRUE(ids.insert(s.id).second) << s.name;
    EXPECT_FALSE(ids.count(WorldLayout::kPlayerEntityId));
    StartAndPlay();
    ASSERT_TRUE(game());
    ASSERT_EQ(game()->chunks.size(), 2u);
    EXPECT_EQ(game()->chunks[0]->farms.size(), 3u);
    EXPECT_EQ(game()->chunks[1]->farms.size(), 3u);
    EXPECT_EQ(game()->chunks[0]->banks.size(), 1u);
    EXPECT_EQ(game()->chunks[1]->banks.size(), 1u);
    EXPECT_EQ(game()->chunks[0]->slaveHouses.size(), 1u);
    EXPECT_EQ(game()->chunks[1]->slaveHouses.size(), 1u);
    EXPECT_TRUE(game()->chunks[0]->personalUpgrade);
    EXPECT_EQ(game()->chunks[1]->doors.size(), 1u) << "the door unlocks room 1";
    EXPECT_EQ(game()->allBuildings.size(), WorldLayout::Sites().size());
}

// Every entry of every upgrade screen and decoration page reads as something: a name and a colour.
TEST_F(DefaultWorld, EveryUpgradeOnAScreenHasANameAndAColour) {
    StartAndPlay();
    ASSERT_TRUE(game());
    std::vector<std::pair<std::string, IUpgradable*>> shown;
    for (Building* b : game()->allBuildings)
        for (IUpgradable* o : b->UpgradableComponents()) shown.emplace_back(b->gameObject().Path(), o);
    for (Chunk* room : game()->chunks)
        for (IUpgradable* o : room->UpgradableObjects()) shown.emplace_back(room->gameObject().Path(), o);
    for (IUpgradable* o : game()->playerController->Upgradables()) shown.emplace_back("player", o);
    // Guards the loop below, which would pass without checking anything if the lists came back
    // nearly empty.
    ASSERT_GT(shown.size(), 20u);
    for (const auto& [owner, o] : shown) {
        ASSERT_TRUE(o) << owner;
        EXPECT_FALSE(o->CurrentUpgradeSettings().UpgradeName.empty()) << owner;
        // Only the opacity is tested, so black is accepted as a colour while a fully transparent
        // one is not.
        EXPECT_GT(o->CurrentUpgradeSettings().UpgradeColor.w, 0.0f) << owner;
    }
}

// The settings refuse array entries past these bounds, so the world must stay within them.
TEST(WorldLayoutBounds, EverySettingsIndexIsOneTheSettingsCanHold) {
    using QVGameSettings::GameSettings::Room;
    using QVGameSettings::GameSettings::Upgrades;
    // The cast also catches a negative index: as an unsigned number it becomes huge and fails the
    // upper bound.
    for (const RoomLayout& r : WorldLayout::Rooms())
        EXPECT_LT(static_cast<std::size_t>(r.configIndex), Upgrades::kMaxRooms) << r.name;
    for (const SiteLayout& site : WorldLayout::Sites()) {
        if (site.kind == SiteKind::Farm) {
            EXPECT_LT(static_cast<std::size_t>(site.configIndex), Room::kMaxFarms) << site.name << " " << site.id;
        }
        if (site.kind == SiteKind::Door) {
            EXPECT_LT(static_cast<std::size_t>(site.configIndex), Upgrades::kMaxDoors) << site.name << " " << site.id;
        }
    }
}

TEST_F(DefaultWorld, AFreshStartOpensTheFirstFarmAloneAtTheSettingsPrice) {
    StartAndPlay();
    // The cast gives null if the path is not found or the building is not a farm, so the assertion
    // below covers both.
    Farm* first = dynamic_cast<Farm*>(Find("Room0/FarmBitcoin"));
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->IsOpen());
    EXPECT_EQ(first->CurrentPrice(), 50);
    for (Building* b : game()->allBuildings) {
        if (b == first) continue;
        EXPECT_FALSE(b->IsOpen()) << b->gameObject().Path();
    }
    EXPECT_EQ(Dollars(), 100) << "the starting budget";
}

TEST_F(DefaultWorld, WalkingOntoThePadBuysTheFarmAndItsStorageFills) {
    StartAndPlay();
    Farm* first = dynamic_cast<Farm*>(Find("Room0/FarmBitcoin"));
    ASSERT_TRUE(first);
    WalkTo(first->BuyTriggerTransform()->position());
    // The player has to stand on the pad for a while for the purchase to go through.
    Seconds(2.5f);
    EXPECT_EQ(first->CurrentLevel(), 1);
    EXPECT_TRUE(first->IsActive());
    // The starting 100 less the price of 50.
    EXPECT_EQ(Dollars(), 50);
    Building* bank = Find("Room0/Bank");
    ASSERT_TRUE(bank);
    EXPECT_TRUE(bank->IsOpen()) << "the next tier opens";
}

}  // namespace

namespace {

// Plays the first farm as a player would, then saves on quit; the next start is `away` later.
struct SavedWorld : DefaultWorld {
    void PlayFirstFarmAndQuit() {
        // A failed ASSERT inside this helper leaves the helper, not the test that called it, so
        // the tests go on to check for the results themselves.
        StartAndPlay();
        Farm* first = dynamic_cast<Farm*>(Find("Room0/FarmBitcoin"));
        ASSERT_TRUE(first);
        WalkTo(first->BuyTriggerTransform()->position());
        Seconds(2.5f);
        ASSERT_EQ(first->CurrentLevel(), 1);
        // Off the tray: it fills at one coin per production period.
        WalkTo(host->scene().Find("Room0/PlayerStart")->transform().position());
        Seconds(7.0f);
        // The quit comes while the world still exists, because that is when the progress is saved;
        // after that the host can go.
        Application::Quit();
        host.reset();
    }
    void Restart(double secondsAway) {
        // The session just played is added to the time away, so that the clock continues from the
        // moment of quitting. This has to happen before StartAndPlay(), which sets played back to
        // zero.
        now = now + TimeSpan::FromSeconds(played + secondsAway);
        StartAndPlay();
    }
};

TEST_F(SavedWorld, TheNextStartRestoresLevelsWalletAndStorageAndAddsTheTimeAway) {
    PlayFirstFarmAndQuit();
    ASSERT_TRUE(std::filesystem::exists(folder / "GameData.dat"));
    // What the first run left: read back from a start with no time away.
    Restart(0.0);
    Farm* first = dynamic_cast<Farm*>(Find("Room0/FarmBitcoin"));
    ASSERT_TRUE(first);
    // Read from the restored world instead of being fixed, because the number left on the tray
    // depends on how long the walk took and what the player picked up on the way.
    const int stored = static_cast<int>(first->_storage->Resources.size());
    const int bitcoin = player()->GetCount(ListResources::Instance()->GetResource(CurrencyType::Exchange));
    EXPECT_EQ(first->CurrentLevel(), 1);
    EXPECT_TRUE(first->IsActive());
    EXPECT_EQ(first->CurrentPrice(), 250);
    EXPECT_EQ(Dollars(), 50);
    EXPECT_GE(stored, 1);
    EXPECT_LT(stored, 12);
    // No time passed between the quit and this start, so nothing may be added.
    EXPECT_EQ(first->offlineResourceGenerator->LastGeneratedCount(), 0);
    EXPECT_TRUE(Find("Room0/Bank")->IsOpen());
    EXPECT_FALSE(Find("Room0/FarmEthereum")->IsOpen());
    Application::Quit();
    host.reset();

    // Twelve seconds away: four periods of three seconds, all of which fit on the tray.
    Restart(12.0);
    first = dynamic_cast<Farm*>(Find("Room0/FarmBitcoin"));
    ASSERT_TRUE(first);
    // The minimum covers a fuller tray: with 10 stored, just 2 of the 4 coins would fit. With 5
    // stored all 4 are added, making 9.
    EXPECT_EQ(first->offlineResourceGenerator->LastGeneratedCount(), std::min(4, 12 - stored));
    EXPECT_EQ(static_cast<int>(first->_storage->Resources.size()), std::min(12, stored + 4));
    // Offline coins go to the tray and not to the wallet, so both balances stay as they were.
    EXPECT_EQ(player()->GetCount(ListResources::Instance()->GetResource(CurrencyType::Exchange)), bitcoin);
    EXPECT_EQ(Dollars(), 50);
    Application::Quit();
    host.reset();

    // An hour away fills the tray to its capacity and no further.
    Restart(3600.0);
    first = dynamic_cast<Farm*>(Find("Room0/FarmBitcoin"));
    ASSERT_TRUE(first);
    // An hour holds 1200 periods of three seconds, far more than the 12 places on the tray.
    EXPECT_EQ(static_cast<int>(first->_storage->Resources.size()), 12);
}

TEST_F(DefaultWorld, BuyingEveryTierInOrderOpensTheNextAndTheDoorUnlocksRoomOne) {
    StartAndPlay();
    // Below the lowest priority in use, so the first building passes the comparison.
    int lastPriority = -1;
    // The list is sorted by priority, so walking through it buys tier by tier, and each building
    // must have been opened by the purchases before it.
    for (std::size_t i = 0; i < game()->allBuildings.size(); ++i) {
        Building* b = game()->allBuildings[i];
        ASSERT_TRUE(b->IsOpen()) << b->gameObject().Path() << " should be open once everything before it is bought";
        EXPECT_GE(b->Priority(), lastPriority);
        lastPriority = b->Priority();
        EXPECT_GT(b->CurrentPrice(), 0) << b->gameObject().Path();
        // Takes no money, so the test is not limited by what the wallet could pay.
        b->FreeUpgrade();
        Seconds(0.1f);
        EXPECT_TRUE(b->IsActive());
    }
    EXPECT_FALSE(game()->chunks[0]->IsActive()) << "room 0 has no door of its own";
    EXPECT_TRUE(game()->chunks[1]->IsActive());
    // Each house came with its first worker hired; with three farms open the second may be hired.
    for (Chunk* room : game()->chunks)
        for (Building* b : room->slaveHouses) {
            auto* house = dynamic_cast<SlaveHouse*>(b);
            ASSERT_TRUE(house);
            ASSERT_EQ(house->slaves.size(), 2u);
            EXPECT_TRUE(house->slaves[0]->IsHired()) << b->gameObject().Path();
            EXPECT_TRUE(house->slaves[1]->AvaibleToBuy);
            EXPECT_FALSE(house->slaves[1]->IsHired());
            // Sent home, so what the farms make stays on their trays for the check below.
            house->SetActiveSlaves(false);
        }
    // Every farm mines its own kind into its own tray.
    Seconds(4.0f);
    for (Chunk* room : game()->chunks)
        for (Farm* farm : room->farms) {
            ASSERT_FALSE(farm->_storage->Resources.empty()) << farm->gameObject().Path();
            // Comparing with what the farm's own producer makes would reveal two farms wired to
            // each other's trays.
            EXPECT_EQ(farm->_storage->Resources.front()->GetResource(),
                      farm->generateResourceModules.front()->GeneratingResource());
        }
    // The gate in the wall is gone once the door is bought.
    GameObject* gate = host->scene().Find("Room0/Gate");
    ASSERT_TRUE(gate);
    EXPECT_FALSE(gate->activeSelf());
}

}  // namespace

namespace {

// Walks along the room's middle aisle to the target's depth, then across to it.
struct WalkableWorld : DefaultWorld {
    // WalkTo goes in a straight line and does not avoid obstacles, so the way is split into three
    // legs: across to the aisle, along it, then out to the target. The result is the horizontal
    // distance at the end against the tolerance, which has to be more than the 0.3 at which WalkTo
    // stops.
    bool Reach(glm::vec3 target, float aisleX, float tolerance = 0.6f) {
        const glm::vec3 at = *host->PlayerPosition();
        WalkTo({aisleX, at.y, at.z});
        WalkTo({aisleX, at.y, target.z});
        WalkTo(target);
        glm::vec3 d = *host->PlayerPosition() - target;
        d.y = 0;
        return glm::length(d) < tolerance;
    }
};

TEST_F(WalkableWorld, EveryPadAndTrayCanBeWalkedToAndTheDoorLeadsIntoRoomOne) {
    StartAndPlay();
    const float aisle0 = WorldLayout::Rooms()[0].centre.x, aisle1 = WorldLayout::Rooms()[1].centre.x;
    {
        // Before the door is bought its gate closes the gap.
        const float doorZ = host->scene().Find("Room1/Door")->transform().position().z;
        ASSERT_TRUE(Reach({aisle0 + 4.0f, 0.9f, doorZ}, aisle0));
        // The player already stands at this aisle position, so the first two legs hardly move and
        // the last one pushes against the closed gate until WalkTo gives up.
        EXPECT_FALSE(Reach({aisle1, 0.9f, doorZ}, aisle0 + 4.0f));
        EXPECT_LT(host->PlayerPosition()->x, aisle0 + 6.5f);
        // Back to the middle aisle, where the walks in the loop below expect to begin.
        ASSERT_TRUE(Reach({aisle0, 0.9f, doorZ}, aisle0 + 4.0f));
    }
    for (Building* b : game()->allBuildings) {
        // The door's path lies under Room1, but its pad is reached from room 0, so it must not
        // count as a building of the second room.
        const bool isDoor = b->gameObject().name == "Door";
        const bool secondRoom = !isDoor && b->transform().parent() == &game()->chunks[1]->transform();
        // True just for the first building of room 1 that is visited; after that the player is
        // already past the wall and stays there.
        if (secondRoom && host->PlayerPosition()->x < aisle0 + 6.0f) {
            // Through the door: along the front of room 0 to the gap, then into room 1.
            const float doorZ = host->scene().Find("Room1/Door")->transform().position().z;
            ASSERT_TRUE(Reach({aisle0 + 4.0f, 0.9f, doorZ}, aisle0));
            ASSERT_TRUE(Reach({aisle1, 0.9f, doorZ}, aisle0 + 4.0f)) << "the bought door lets the player through";
        }
        const float aisle = secondRoom ? aisle1 : aisle0;
        EXPECT_TRUE(Reach(b->BuyTriggerTransform()->position(), aisle)) << b->gameObject().Path() << " pad";
        // Bought only after its pad was reached, and before the next building is tried, because
        // the door has to be open by the time the route leads into room 1.
        b->FreeUpgrade();
        Seconds(0.2f);
        if (auto* farm = dynamic_cast<Farm*>(b)) {
            EXPECT_TRUE(Reach(farm->_storage->transform().position(), aisle)) << b->gameObject().Path() << " tray";
        }
        if (BuyTrigger* up = b->upgradeTrigger.Get()) {
            // A tighter tolerance than the default, so that the player ends close to the middle of
            // this pad.
            EXPECT_TRUE(Reach(up->transform().position(), aisle, 0.45f)) << b->gameObject().Path() << " upgrade pad";
        }
    }
    EXPECT_GT(host->PlayerPosition()->x, aisle1 - 6.0f) << "the player ends in room 1";
}

}  // namespace

namespace {

using Game::FreakObjects::DestroyedObject;

TEST_F(DefaultWorld, TheBoughtDoorsGateBurstsIntoRoomOneAndAReloadShowsNoPieces) {
    // The first look is left unchosen because this test buys the door directly and does not need
    // the player to walk.
    Start();
    Seconds(0.1f);
    GameObject* gate = host->scene().Find("Room0/Gate");
    ASSERT_TRUE(gate);
    auto* blast = gate->GetComponent<DestroyedObject>();
    ASSERT_TRUE(blast);
    // Kept in a variable for the share worked out after the burst.
    const std::size_t count = blast->objects.size();
    EXPECT_GE(count, 8u);
    EXPECT_LE(count, 16u);
    GameObject* pieces = blast->PiecesParent();
    ASSERT_TRUE(pieces);
    EXPECT_FALSE(pieces->activeInHierarchy()) << "whole until bought";
    float mass = 0;
    for (const auto& p : blast->objects) mass += p->Mass();
    // Splitting shares the gate's mass out among the pieces, so the sum has to come close to the
    // whole.
    EXPECT_NEAR(mass, 40.0f, 0.5f) << "what the slivers took is all that is missing";

    const float gateX = gate->transform().position().x;
    Find("Room1/Door")->FreeUpgrade();
    EXPECT_FALSE(gate->activeSelf());
    EXPECT_TRUE(pieces->activeInHierarchy());
    // The pieces now hang beside the gate instead of under it, since as its children they would be
    // hidden when the gate is switched off.
    EXPECT_EQ(pieces->transform().parent(), gate->transform().parent());
    Seconds(0.5f);
    int intoRoomOne = 0;
    for (const auto& p : blast->objects) intoRoomOne += p->gameObject()->transform().position().x > gateX ? 1 : 0;
    // Integer arithmetic: with 8 pieces the bound is 6, so at least 7 must have flown into room 1.
    EXPECT_GT(intoRoomOne, static_cast<int>(count) * 3 / 4) << "away from the buyer";
    // Settled pieces fade and are gone a few seconds later.
    Ref<GameObject> debris = pieces;
    Seconds(6.0f);
    EXPECT_FALSE(debris) << "no pieces left behind";
    Application::Quit();
    host.reset();

    // The next start loads the bought door: the gate is simply gone.
    Start();
    Seconds(0.1f);
    // Looked up again because the old pointer belonged to the scene that went away with the first
    // host.
    gate = host->scene().Find("Room0/Gate");
    ASSERT_TRUE(gate);
    EXPECT_FALSE(gate->activeSelf());
    int shown = 0;
    for (GameObject* root : host->scene().roots())
        for (auto* r : root->GetComponentsInChildren<MeshRenderer>())
            shown += r->gameObject().name == "Gate" && r->gameObject().activeInHierarchy() ? 1 : 0;
    EXPECT_EQ(shown, 0);
    EXPECT_FALSE(host->scene().Find("Gate (destroyed)"));
}

TEST_F(DefaultWorld, TheCrateBurstsWhenWalkedIntoAndStandsAgainOnceThePlayerHasGone) {
    StartAndPlay();
    GameObject* crate = host->scene().Find("Room0/BreakableCrate");
    ASSERT_TRUE(crate);
    // The pieces carry the same name as the crate and sit beside it in the room, so the crate is
    // told apart by its address. The list is built afresh at each call, since pieces disappear as
    // time passes.
    const auto pieces = [&] {
        std::vector<GameObject*> out;
        for (Transform* t : host->scene().Find("Room0")->transform().children())
            if (t->gameObject().name == "BreakableCrate" && &t->gameObject() != crate) out.push_back(&t->gameObject());
        return out;
    };
    EXPECT_TRUE(pieces().empty());
    WalkTo(host->scene().Find("Room0/CrateZone")->transform().position());
    // Reaching the zone is enough: the crate is hidden and its pieces take its place.
    EXPECT_FALSE(crate->activeSelf());
    const auto burst = pieces();
    EXPECT_GE(burst.size(), 4u);
    EXPECT_LE(burst.size(), 8u);
    for (GameObject* p : burst) {
        EXPECT_TRUE(p->activeInHierarchy());
        EXPECT_TRUE(p->GetComponent<Rigidbody>());
    }
    // From here on the pointers in burst must not be used, as the pieces they point to are removed
    // in this time.
    Seconds(4.5f);
    EXPECT_TRUE(pieces().empty()) << "faded and removed";
    // The player has not moved since the burst, so even after 12.5 s in all the crate has to stay
    // away, or it would appear around the player.
    Seconds(8.0f);
    EXPECT_FALSE(crate->activeSelf()) << "not back while the player stands in its place";
    WalkTo(host->scene().Find("Room0/PlayerStart")->transform().position());
    Seconds(0.5f);
    EXPECT_TRUE(crate->activeSelf());
    // The pieces dissolve as they fade, so the returning crate is checked to have no trace of that
    // effect.
    EXPECT_EQ(crate->GetComponent<MeshRenderer>()->material()->GetFloat("_Dissolve"), 0.0f) << "shown whole";
}

}  // namespace
