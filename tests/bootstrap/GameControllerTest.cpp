/*
 * Runs a GameController over small worlds built by hand and checks its two start-up phases and the
 * rule by which buildings open: the current tier is the lowest priority that still has an unbought
 * building, and buildings up to it are open. Rooms and buildings are made first, then Start()
 * creates the controller, and the first frame completes the start-up. Captured log lines show what
 * each pass over the tiers did. Later tests cover the one-time text animation, the trader timer
 * and the objects switched with a delay on a first play.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include "bootstrap/GameController.h"
#include "events/Extratrader.h"
#include "screens/CanvasController.h"
#include "screens/PanelBase.h"
#include "services/Umbrella.h"
#include "platform/Log.h"
#include "production/ProductionTestKit.h"
#include "world/BuildingTestKit.h"
#include "world/Chunk.h"

namespace {
using namespace world_test;

// Keeps the texts that end in the suffix, in log order. The length test comes first because
// compare would throw if the start position, worked out by an unsigned subtraction, wrapped round.
std::vector<std::string> Lines(const Log::Capture& log, const std::string& suffix) {
    std::vector<std::string> out;
    for (const auto& t : log.texts())
        if (t.size() >= suffix.size() && t.compare(t.size() - suffix.size(), suffix.size(), suffix) == 0)
            out.push_back(t);
    return out;
}

// Room() and Add() have to be called before Start(), which hands over the gathered rooms and runs
// the phase that collects their buildings.
struct Bootstrap : ::testing::Test {
    World world;
    Resource dollars{"Dollar", "dollar"};
    std::vector<Chunk*> rooms;
    GameController* game = nullptr;

    Chunk* Room(const std::string& name) {
        GameObject* go = world.scene.CreateGameObject(name);
        Chunk* c = go->AddComponent<Chunk>();
        rooms.push_back(c);
        return c;
    }
    // Whatever it stands for, the building is listed among the room's doors, which is enough for
    // the controller to find it. The priority is its tier.
    TestBuilding* Add(Chunk* room, const std::string& name, int priority) {
        TestBuilding* b = MakeBuilding(world.scene, name, priority, 0, &dollars, false);
        room->doors.push_back(b);
        return b;
    }
    // Creates the controller (phase 1 runs at once); the first frame runs phase 2.
    void Start() {
        GameObject* go = world.scene.CreateGameObject("GameController");
        // The object stays inactive until the rooms are set; otherwise the first phase would run
        // while the controller's list was still empty.
        go->SetActive(false);
        game = go->AddComponent<GameController>();
        game->chunks = rooms;
        go->SetActive(true);
    }
};

TEST_F(Bootstrap, PhaseOneCollectsAndSortsBuildingsThenPhaseTwoOpensTheFirstTier) {
    Chunk* a = Room("RoomA");
    Chunk* b = Room("RoomB");
    // The buildings are added in neither priority order nor the expected final order, so a missing
    // sort would show.
    TestBuilding* a2 = Add(a, "A2", 2);
    TestBuilding* a0 = Add(a, "A0", 0);
    TestBuilding* b1 = Add(b, "B1", 1);
    TestBuilding* b0 = Add(b, "B0", 0);
    SaveFolder save(world.scene, "bootstrap_order");
    // Switched off beforehand, so that finding the banner enabled at the end proves the start-up
    // asked for it.
    Umbrella::Ads().SetBannerAdsEnabled(false);
    for (TestBuilding* t : {a2, a0, b1, b0}) {
        auto* entity = t->gameObject().AddComponent<SavableEntity>();
        t->SetUniqueID(1);
        // The list grows with each push, so the entities get consecutive ids, from 10 on for an
        // empty list. The buildings can all share the id 1 because each belongs to a different
        // entity.
        entity->_uniqueID = static_cast<int>(save.manager->SavableEntities.size()) + 10;
        save.manager->SavableEntities.push_back(entity);
    }
    Start();
    // Phase 1 ran in the frame of creation: one world-wide list, by priority, room order kept.
    ASSERT_EQ(game->allBuildings.size(), 4u);
    // A0 comes before B0 because RoomA was handed over first: equal priorities keep the room
    // order.
    EXPECT_EQ(game->allBuildings, (std::vector<Building*>{a0, b0, b1, a2}));
    // Minus one means that no tier has been decided yet; that happens in the second phase.
    EXPECT_EQ(game->CurrentBuildingPriority(), -1);
    EXPECT_FALSE(save.manager->IsLoaded());

    world.Frames(1);
    EXPECT_EQ(a->Number(), 0);
    EXPECT_EQ(b->Number(), 1);
    EXPECT_EQ(game->CurrentBuildingPriority(), 0);
    EXPECT_TRUE(a0->IsOpen());
    EXPECT_TRUE(b0->IsOpen());
    EXPECT_FALSE(b1->IsOpen());
    EXPECT_FALSE(a2->IsOpen());
    // The save is applied after the first tier is open: every building got its first-start record.
    EXPECT_TRUE(save.manager->IsLoaded());
    for (TestBuilding* t : {a2, a0, b1, b0}) EXPECT_TRUE(t->Data) << t->name();
    EXPECT_TRUE(Umbrella::Ads().BannerEnabled()) << "the banner is asked for last";
}

TEST_F(Bootstrap, ATierOpensOnlyWhenEveryBuildingBelowItIsBought) {
    Chunk* a = Room("RoomA");
    TestBuilding* x = Add(a, "X", 1);
    TestBuilding* y = Add(a, "Y", 1);
    TestBuilding* z = Add(a, "Z", 2);
    Start();
    Log::Capture log;
    world.Frames(1);
    // The lowest priority in this world is 1, so the first tier is whatever the lowest one is and
    // need not be 0.
    EXPECT_EQ(Lines(log, ": building.Open()"), (std::vector<std::string>{"X: building.Open()", "Y: building.Open()"}));
    EXPECT_TRUE(x->IsOpen() && y->IsOpen());
    EXPECT_FALSE(z->IsOpen());

    // Buying one of the two leaves the tier unchanged: only the header line.
    log.Clear();
    // Y has the same priority and is still unbought, so the lowest unbought priority stays 1 and Z
    // must wait.
    x->FreeUpgrade();
    EXPECT_TRUE(Lines(log, ": building.Open()").empty());
    EXPECT_FALSE(z->IsOpen());
    EXPECT_EQ(Lines(log, "OpenBuildings()").size(), 1u);

    // Buying the second opens the next tier, listing everything up to it.
    log.Clear();
    y->FreeUpgrade();
    EXPECT_TRUE(z->IsOpen());
    EXPECT_EQ(Lines(log, ": building.Open()"),
              (std::vector<std::string>{"X: building.Open()", "Y: building.Open()", "Z: building.Open()"}));
    EXPECT_EQ(game->CurrentBuildingPriority(), 2);
}

TEST_F(Bootstrap, OpeningAgainWithAnUnchangedTierWritesOnlyTheHeader) {
    Chunk* a = Room("RoomA");
    Add(a, "X", 0);
    Add(a, "Y", 3);
    Start();
    // The first frame settles the tier before the capture begins, so the two calls below find
    // nothing new to open.
    world.Frames(1);
    Log::Capture log;
    game->OpenBuildings();
    game->OpenBuildings();
    EXPECT_EQ(log.texts(), (std::vector<std::string>{"OpenBuildings()", "OpenBuildings()"}));
}

TEST_F(Bootstrap, EachNewTierListsTheLowerOnesButOpensEveryBuildingOnce) {
    Chunk* a = Room("RoomA");
    TestBuilding* first = Add(a, "First", 0);
    TestBuilding* second = Add(a, "Second", 1);
    TestBuilding* third = Add(a, "Third", 2);
    first->isActivatePlayerArrow = true;
    int arrows = 0;
    // Subscribed before Start(), so the opening in the first frame is counted as well.
    first->OnOpenArrowBuilding.Subscribe([&](Building*) { ++arrows; });
    Start();
    world.Frames(1);
    Log::Capture log;
    first->FreeUpgrade();
    EXPECT_EQ(Lines(log, ": building.Open()"),
              (std::vector<std::string>{"First: building.Open()", "Second: building.Open()"}));
    // The "building.Open()" lines list the whole range up to the tier, while this line is written
    // just for a building that was closed until now. First is listed again here but not opened
    // again.
    EXPECT_EQ(Lines(log, "openBuilding.SetActive(true)").size(), 1u) << "only the newly opened building";
    log.Clear();
    second->FreeUpgrade();
    EXPECT_EQ(Lines(log, ": building.Open()").size(), 3u);
    EXPECT_EQ(Lines(log, "openBuilding.SetActive(true)").size(), 1u);
    EXPECT_TRUE(third->IsOpen());
    // First was listed three times in all, once at start-up and once after each purchase, yet it
    // asked for the arrow a single time.
    EXPECT_EQ(arrows, 1);
}

TEST_F(Bootstrap, BuildingsBoughtOutOfOrderOpenTheRightTier) {
    Chunk* a = Room("RoomA");
    TestBuilding* low = Add(a, "Low", 0);
    TestBuilding* mid = Add(a, "Mid", 1);
    TestBuilding* high = Add(a, "High", 2);
    Start();
    world.Frames(1);
    // Bought out of order (as loading a save may do): the tier follows the lowest unbought one.
    mid->FreeUpgrade();
    // Mid is bought but Low is not, so the tier remains 0. Once Low is bought, tier 1 has nothing
    // left to buy and the tier jumps from 0 to 2.
    EXPECT_EQ(game->CurrentBuildingPriority(), 0);
    EXPECT_FALSE(high->IsOpen());
    low->FreeUpgrade();
    EXPECT_EQ(game->CurrentBuildingPriority(), 2);
    EXPECT_TRUE(high->IsOpen());
}

TEST_F(Bootstrap, EverythingBoughtAtLoadOpensAllWithoutPerBuildingLines) {
    Chunk* a = Room("RoomA");
    Chunk* b = Room("RoomB");
    std::vector<TestBuilding*> all{Add(a, "A0", 0), Add(a, "A1", 1), Add(b, "B2", 2)};
    // Bought before the tier is first decided (as a save applied early would leave them).
    for (TestBuilding* t : all) t->SetData(std::make_shared<BuildingData>(1, 5));
    Start();
    Log::Capture log;
    world.Frames(1);
    EXPECT_EQ(Lines(log, "OpenBuildings()").size(), 1u);
    // With nothing left unbought there is no new tier to list, but the buildings must still end up
    // open.
    EXPECT_TRUE(Lines(log, ": building.Open()").empty());
    for (TestBuilding* t : all) EXPECT_TRUE(t->IsOpen()) << t->name();
}

TEST_F(Bootstrap, TheTextAnimationPlaysOnceAtTheFirstPurchase) {
    Chunk* a = Room("RoomA");
    TestBuilding* x = Add(a, "X", 0);
    TestBuilding* y = Add(a, "Y", 0);
    GameObject* text = world.scene.CreateGameObject("Text");
    Animation* anim = text->AddComponent<Animation>();
    anim->AddClip("pop", 5.0f);
    Start();
    // Set after the first phase and before the frame that runs the second, which is the phase that
    // decides whether the text stays visible.
    game->textAnimation = anim;
    world.Frames(1);
    EXPECT_FALSE(anim->isPlaying());
    x->FreeUpgrade();
    EXPECT_TRUE(anim->isPlaying());
    EXPECT_TRUE(game->IsPlayTextAnimation());
    // Stopped by hand, so that a second start of the animation would be seen as playing again.
    anim->Stop();
    y->FreeUpgrade();
    EXPECT_FALSE(anim->isPlaying()) << "played once only";
    EXPECT_TRUE(text->activeSelf());
}

TEST_F(Bootstrap, TheTextIsHiddenWhenABuildingIsAlreadyBoughtAtPhaseTwo) {
    Chunk* a = Room("RoomA");
    TestBuilding* x = Add(a, "X", 0);
    // The record is in place before the first frame, so the second phase finds a purchase already
    // made and the text has no further use.
    x->SetData(std::make_shared<BuildingData>(1, 0));
    GameObject* text = world.scene.CreateGameObject("Text");
    Animation* anim = text->AddComponent<Animation>();
    Start();
    game->textAnimation = anim;
    world.Frames(1);
    EXPECT_FALSE(text->activeSelf());
}

TEST_F(Bootstrap, TheTraderTimerStartsOnceForTwoWorkerHouses) {
    Chunk* a = Room("RoomA");
    TestBuilding* house1 = MakeBuilding(world.scene, "House1", 0, 0, &dollars, false);
    TestBuilding* house2 = MakeBuilding(world.scene, "House2", 0, 0, &dollars, false);
    TestBuilding* farm = Add(a, "Farm", 0);
    // The houses go into slaveHouses instead of the doors, because the trader reacts to purchases
    // in that list. The farm is added as a door and serves as the counterexample.
    a->slaveHouses = {house1, house2};
    auto* trader = world.scene.CreateGameObject("Extratrader")->AddComponent<Extratrader>();
    Start();
    game->extratrader = trader;
    Log::Capture log;
    // Counts by a fragment anywhere in the line, since the text around it may vary. The texts are
    // kept in a local so that begin and end belong to the same vector.
    auto timers = [&log] {
        const std::vector<std::string> texts = log.texts();
        return std::count_if(texts.begin(), texts.end(), [](const std::string& t) {
            return t.find("Extratrader:: StartTimer") != std::string::npos;
        });
    };
    world.Frames(1);
    farm->FreeUpgrade();
    EXPECT_EQ(timers(), 0) << "only worker houses start the trader";
    EXPECT_EQ(trader->CurrentState(), Extratrader::State::Dormant);
    house1->FreeUpgrade();
    // Remembered before three more frames pass, so a timer restarted by a later purchase could be
    // told from the first by its time.
    const float scheduled = trader->NextVisitAt();
    world.Frames(3);
    house2->FreeUpgrade();
    // A further upgrade of the house that started the timer must not start it again either.
    house1->FreeUpgrade();
    EXPECT_EQ(timers(), 1);
    EXPECT_TRUE(game->IsStartExtratrader());
    EXPECT_EQ(trader->CurrentState(), Extratrader::State::Waiting);
    EXPECT_GE(scheduled, 0.0f);
    EXPECT_FLOAT_EQ(trader->NextVisitAt(), scheduled) << "a later house moves the visit nowhere";
}

struct FirstPlayObjects : Bootstrap {
    GameObject* hud = nullptr;
    void SetUp() override {
        Room("RoomA");
        Start();
        hud = world.scene.CreateGameObject("Hud");
        game->activatorOnFirstPlay.switchedObjects = {hud};
        game->activatorOnFirstPlay.enableDelay = 1.0f;
        game->activatorOnFirstPlay.disableDelay = 0.5f;
        world.Frames(1);
    }
};

TEST_F(FirstPlayObjects, TheLookSelectionShowsForANewPlayerAndHidesWhenPlayStarts) {
    GameObject* canvasGo = world.scene.CreateGameObject("Canvas");
    auto* canvas = canvasGo->AddComponent<CanvasController>();
    GameObject* select = world.scene.CreateGameObject("SelectGender", &canvasGo->transform());
    auto* screen = select->AddComponent<PanelBase>();
    canvas->selectGenderScreen = screen;
    game->canvasController = canvas;
    game->FirstPlay();
    world.Frames(1);
    EXPECT_TRUE(screen->IsShown());
    game->StartGame(true);
    // Closing is not checked at once: a second is allowed for the screen to disappear.
    world.Seconds(1.0f);
    EXPECT_FALSE(screen->IsShown());
}

TEST_F(FirstPlayObjects, AReturningPlayerSeesThemAtOnce) {
    // Hidden by hand first, because the object starts out visible and the check would otherwise
    // pass without StartGame doing anything.
    hud->SetActive(false);
    game->StartGame(false);
    EXPECT_TRUE(hud->activeSelf());
}

TEST_F(FirstPlayObjects, AFirstPlayShowsThemAfterTheEnableDelay) {
    hud->SetActive(false);
    game->StartGame(true);
    // The two checks fall at 0.9 s and 1.1 s, on either side of the 1.0 s delay.
    world.Seconds(0.9f);
    EXPECT_FALSE(hud->activeSelf());
    world.Seconds(0.2f);
    EXPECT_TRUE(hud->activeSelf());
}

TEST_F(FirstPlayObjects, StartingBeforeTheHideHappensCancelsTheHide) {
    game->FirstPlay();
    world.Seconds(0.2f);
    EXPECT_TRUE(hud->activeSelf());
    game->StartGame(true);
    // The hide was due 0.5 s after FirstPlay(), and play starts at 0.2 s. Two more seconds go past
    // both delays, so by then the object must be visible and no switch may be waiting.
    world.Seconds(2.0f);
    EXPECT_TRUE(hud->activeSelf());
    EXPECT_FALSE(game->activatorOnFirstPlay.HasPendingSwitch());
}

TEST_F(FirstPlayObjects, FirstPlayHidesThemAfterTheDisableDelay) {
    game->FirstPlay();
    // Checked at 0.4 s and 0.6 s, on either side of the 0.5 s delay.
    world.Seconds(0.4f);
    EXPECT_TRUE(hud->activeSelf());
    world.Seconds(0.2f);
    EXPECT_FALSE(hud->activeSelf());
}

}  // namespace
