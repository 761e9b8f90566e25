// The controller: loading, giving and taking units, the head-bar gate, the arrow.
#include <gtest/gtest.h>
#include <limits>
#include "PlayerFixture.h"
#include "platform/Animator.h"
#include "platform/Log.h"
#include "player/PlayerArrow.h"
#include "player/PlayerProgress.h"
#include "player/Resource3D.h"
#include "platform/ui/Image.h"
#include "world/Building.h"

namespace {

// Listeners to the data notice can rely on play having begun already. Both subscriptions are made
// before loading, because the notices are raised during it.
TEST(PlayerController, ReturningStartBeginsPlayBeforeTheDataLoadNotice) {
    PlayerWorld w(false);
    std::vector<std::string> order;
    w.player->OnStartGame.Subscribe([&](bool first) { order.push_back(first ? "start:first" : "start:returning"); });
    w.player->OnDataLoad.Subscribe([&](PlayerData&) { order.push_back("data"); });
    w.Load();
    EXPECT_EQ(order, (std::vector<std::string>{"start:returning", "data"}));
    EXPECT_EQ(w.player->visualModule, &w.player->defaultVisualModule);
    // A new record: one entry per kind, no look chosen yet, at the room's start.
    EXPECT_EQ(w.player->Data->resourceCounts.size(), 5u);
    EXPECT_EQ(w.player->Data->skinSettings.skinNumber, -1);
    EXPECT_NEAR(glm::distance(w.player->transform().position(), glm::vec3(2, 0, 3)), 0.0f, 1e-4f);
    // Loading does not turn the character: the turning tween waits for the first step.
    w.Seconds(0.5f);
    EXPECT_GT(glm::dot(w.player->transform().forward(), glm::vec3(0, 0, 1)), 0.999f);
}

TEST(PlayerController, NewPlayerStartsWithTheStartingBudget) {
    PlayerWorld w(false);
    // Read while the new record is made, so it has to be set before loading. The settings object
    // is shared by the whole program, so the value goes back to 0 right after, or later tests
    // would start with 250 dollars.
    ProjectServerInterface::GetGameSettings()->gameplaySettings.startingBudget = 250;
    w.table->ConfigLoaded = false;
    w.Load();
    ProjectServerInterface::GetGameSettings()->gameplaySettings.startingBudget = 0;
    EXPECT_EQ(w.player->GetCount(w.Dollar()), 250);
    // The wallet and the record must agree from the start, or the budget would be missing from the
    // next save.
    EXPECT_EQ(w.player->Data->resourceCounts.front().countResource, 250);
    w.Seconds(0.5f);
    // Ten notes on show, the rest counted by the column.
    int dollars = 0;
    // Finds the dollar column by its first target kind, as its place among the columns is not
    // fixed.
    for (JointStackColumn* c : w.stack()->Columns)
        if (c->TargetResources().front() == w.Dollar()) dollars = c->ItemsCount();
    EXPECT_EQ(dollars, 250);
}

TEST(PlayerController, SavedWalletIsRebuiltOnTheStackOnceTheStackLoads) {
    PlayerWorld w(false);
    auto record = std::make_shared<PlayerData>(std::vector<ResourceData>{{0, 14}, {1, 3}, {2, 2}, {3, 0}, {4, 0}}, 0, 0,
                                               0, SkinSettings(0, 0, 1), 9, false, true);
    // The player's record is loaded before the stack's, so the items cannot be built yet. They
    // follow once the stack has loaded, and this must not add to the wallet again.
    w.player->SetData(record);
    w.stack()->SetData(nullptr);
    w.move()->SetData(nullptr);
    w.Seconds(1.0f);
    int dollars = 0, crypto = 0;
    // Splits the columns into dollars and all other kinds. The saved 3 and 2 coins share the
    // second sum, which gives 5.
    for (JointStackColumn* c : w.stack()->Columns)
        (c->TargetResources().front() == w.Dollar() ? dollars : crypto) += c->ItemsCount();
    EXPECT_EQ(dollars, 14);
    EXPECT_EQ(crypto, 5);
    // The wallet came from the record and is not counted twice.
    EXPECT_EQ(w.player->GetCount(w.Dollar()), 14);
    EXPECT_EQ(w.player->TotalCollectedMoneyCount, 9);
    EXPECT_TRUE(w.player->SawCashRain());
}

// A wallet at the top of the int range costs the start what a small one does: notes for the
// places on show, the rest a number on the column; coins up to what the stack holds.
TEST(PlayerController, AWalletOfAnySizeIsRebuiltWithItemsOnlyForWhatIsShown) {
    // The largest int leaves no room for one more: adding a single unit on top would overflow. It
    // also makes any loop that creates one item per unit impossible to finish.
    const int kMax = std::numeric_limits<int>::max();
    PlayerWorld w(false);
    auto record = std::make_shared<PlayerData>(std::vector<ResourceData>{{0, kMax}, {1, kMax}}, 0, 0, 0,
                                               SkinSettings(0, 0, 0), 0, false, false);
    w.player->SetData(record);
    w.stack()->SetData(nullptr);
    w.move()->SetData(nullptr);
    // Started before the frames run, so a warning from the rebuilding would be caught.
    Log::Capture log;
    w.Seconds(1.0f);
    int dollars = 0, crypto = 0;
    for (JointStackColumn* c : w.stack()->Columns) {
        if (c->TargetResources().front() == w.Dollar()) {
            dollars = c->ItemsCount();
            // The column counts every dollar but has items just for its places on show, so its
            // count and its number of items must not be used for each other.
            EXPECT_EQ(c->Items.size(), static_cast<std::size_t>(c->maxColumnSize));
        } else {
            crypto += c->ItemsCount();
        }
    }
    EXPECT_EQ(dollars, kMax);
    EXPECT_EQ(crypto, 20);  // the coin column's capacity at level 0
    // Counts inactive items too, so spare ones hidden away cannot slip past the limit.
    EXPECT_LE(w.scene.FindObjectsOfType<Resource3D>(true).size(), 40u);
    EXPECT_FALSE(log.Contains("Stack is full"));
    // The wallet keeps every unit, and so does the record written from it.
    EXPECT_EQ(w.player->GetCount(w.Dollar()), kMax);
    EXPECT_EQ(w.player->GetCount(w.Bitcoin()), kMax);
    // Coins that found no place on the stack are still owned. The record has to be written from
    // the wallet, as one written from the stack would save 20.
    auto saved = std::dynamic_pointer_cast<PlayerData>(w.player->GetData());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->resourceCounts[0].countResource, kMax);
    EXPECT_EQ(saved->resourceCounts[1].countResource, kMax);
}

TEST(PlayerController, RecordWithARoomBeyondTheWorldStartsInTheFirstRoom) {
    PlayerWorld w(false);
    auto record = std::make_shared<PlayerData>(std::vector<ResourceData>{{0, 0}}, 7, 0, 0, SkinSettings(0, 0, 0), 0,
                                               false, false);
    Log::Capture log;
    // Room 7 does not exist here, so the index in the record is corrected as well as the room in
    // use, and the next save carries the corrected value. The log has to name the field and the
    // value found.
    w.player->SetData(record);
    EXPECT_EQ(w.player->Data->lastChunkIndex, 0);
    EXPECT_EQ(w.player->LastChunk(), w.room);
    EXPECT_TRUE(log.Contains(
        "Saved value out of range: PlayerData.lastChunkIndex is 7, not a room of this world; room 0 is used"));
}

TEST(PlayerController, DollarPickupCountsAtOnceWalletWhenItLands) {
    PlayerWorld w;
    int coins = 0;
    w.player->OnPickupCoin.Subscribe([&] { ++coins; });
    GameObject* at = w.scene.CreateGameObject("At");
    Resource3D* note = w.Dollar()->SpawnResource<Resource3D>(at->transform(), w.room);
    // Two numbers move at different times: the total collected rises as the pickup starts, the
    // wallet when the note lands. Code that needs the money to spend has to wait for the landing.
    w.player->AddResource(note, StackType::Main, nullptr);
    EXPECT_EQ(w.player->TotalCollectedMoneyCount, 1);
    EXPECT_EQ(w.player->GetCount(w.Dollar()), 0);
    w.Seconds(1.0f);
    EXPECT_EQ(w.player->GetCount(w.Dollar()), 1);
    Resource3D* coin = w.Bitcoin()->SpawnResource<Resource3D>(at->transform(), w.room);
    // A coin raises its own notice and leaves the total collected at 1, since that total counts
    // dollars.
    w.player->AddResource(coin, StackType::Main, nullptr);
    EXPECT_EQ(coins, 1);
    EXPECT_EQ(w.player->TotalCollectedMoneyCount, 1);
}

TEST(PlayerController, UnitsBeyondTheVisiblePlacesAreStillCredited) {
    PlayerWorld w;
    int done = 0;
    // Fifteen notes are more than the ten places on show. The other five still have to reach the
    // wallet and run their end actions, or a caller counting them would wait for ever.
    for (int i = 0; i < 15; ++i) w.player->AddResource(w.Dollar(), StackType::Main, [&] { ++done; });
    w.Seconds(1.0f);
    EXPECT_EQ(w.player->GetCount(w.Dollar()), 15);
    EXPECT_EQ(done, 15);
}

TEST(PlayerController, SpendingAKindTheStackDoesNotHold) {
    PlayerWorld w;
    struct Case {
        int held;
        int after;
    };
    for (const Case c : {Case{0, 0}, Case{2, 1}}) {
        // Adds to the wallet directly and so puts nothing on the stack, which leaves the two apart
        // on purpose.
        for (int i = 0; i < c.held; ++i) w.player->moneyModule.AddResource(w.Ethereum());
        bool called = false;
        // With no item to fly off, the result is null and the arrival action does not run, yet the
        // wallet still pays: 2 becomes 1, and 0 stays 0. A caller must therefore handle null and
        // cannot take it to mean that nothing was paid.
        IStackable* item = w.player->SpendMoney(
            w.Ethereum(), &w.player->transform(), glm::vec3(0), [&](IStackable*) { called = true; }, 1, true);
        EXPECT_EQ(item, nullptr);
        EXPECT_FALSE(called);
        EXPECT_EQ(w.player->GetCount(w.Ethereum()), c.after);
        while (w.player->GetCount(w.Ethereum()) > 0) w.player->moneyModule.SpendMoney(w.Ethereum());
    }
}

TEST(PlayerController, FillProgressWhileTheGateIsClosedDoesNothing) {
    PlayerWorld w;
    Image* bar = w.player->playerProgress->progressbarModule.image.Get();
    w.player->DisallowFillProgress();
    int ends = 0, resets = 0;
    // A fill refused by the gate is dropped and not kept for later: neither of its actions runs,
    // even after the gate opens.
    w.player->FillProgress([&] { ++ends; }, [&] { ++resets; });
    w.Seconds(2.0f);
    EXPECT_EQ(ends, 0);
    EXPECT_EQ(resets, 0);
    EXPECT_FLOAT_EQ(bar->fillAmount, 0.0f);

    w.player->AllowFillProgress();
    w.player->FillProgress([&] { ++ends; }, [&] { ++resets; });
    // The bar fills at one unit a second, so half a second brings it well past 0.3 but not to the
    // end.
    w.Seconds(0.5f);
    EXPECT_GT(bar->fillAmount, 0.3f);
    // Closing the gate empties the bar at once and resets the fill in progress.
    w.player->DisallowFillProgress();
    EXPECT_FLOAT_EQ(bar->fillAmount, 0.0f);
    EXPECT_EQ(resets, 1);
    // Waits longer than the fill would still have needed, to show that it was stopped and not just
    // hidden.
    w.Seconds(1.5f);
    EXPECT_EQ(ends, 0);
}

TEST(PlayerController, FullBarSnapsBackAndRunsTheEndAction) {
    PlayerWorld w;
    int ends = 0, full = 0;
    w.player->playerProgress->OnEndFiil.Subscribe([&] { ++full; });
    // The reset action may be null. A fill takes one second, so 1.2 s completes it: the bar's own
    // notice and the caller's action each run once, and the bar is back at 0.
    w.player->FillProgress([&] { ++ends; }, nullptr);
    w.Seconds(1.2f);
    EXPECT_EQ(full, 1);
    EXPECT_EQ(ends, 1);
    EXPECT_FLOAT_EQ(w.player->playerProgress->progressbarModule.image->fillAmount, 0.0f);
}

// The smallest building that can be created: it has no upgrades to describe, and the arrow needs
// just its position and its buy notice.
class ArrowBuilding : public Building {
public:
    std::vector<UpgradeDescription> GetUpgradeDescription() override { return {}; }
};

TEST(PlayerProgress, EmptyingDrainsAtFillSpeedAndResetsTheInterruptedFill) {
    PlayerWorld w;
    Image* bar = w.player->playerProgress->progressbarModule.image.Get();
    int ends = 0, resets = 0;
    w.player->FillProgress([&] { ++ends; }, [&] { ++resets; });
    w.Seconds(0.6f);
    const float reached = bar->fillAmount;
    ASSERT_GT(reached, 0.5f);
    // Unlike closing the gate, which clears the bar at once, this lets it run down. The
    // interrupted fill is reset straight away all the same, before the bar is empty.
    w.player->EmptyProgress();
    EXPECT_EQ(resets, 1);
    w.Seconds(0.3f);
    // One bar unit per second down: about 0.3 lower, not empty yet.
    EXPECT_NEAR(bar->fillAmount, reached - 0.3f, 0.05f);
    // At most 0.4 is left to drain, so one more second empties the bar. The end action of the
    // broken-off fill must stay silent.
    w.Seconds(1.0f);
    EXPECT_FLOAT_EQ(bar->fillAmount, 0.0f);
    EXPECT_EQ(ends, 0);
}

TEST(PlayerController, CorrectingThePoseMovesAndTurnsAtTheirSpeeds) {
    PlayerWorld w;
    GameObject* spot = w.scene.CreateGameObject("Spot");
    const glm::vec3 from = w.player->transform().position();
    spot->transform().SetPosition(from + glm::vec3(5, 0, 0));
    spot->transform().SetEulerAngles({0, 90, 0});
    // Move and turn run side by side, each at its own speed, so they end at different times.
    w.player->SetPositionAndRotation(&spot->transform());
    // 5 units at 5 per second take a second; 90 degrees at 180 per second half of one.
    w.Seconds(0.5f);
    // Halfway through, the turn is done but the move is not. The upper limit of 4.9 rules out a
    // jump straight to the spot.
    const float moved = glm::distance(w.player->transform().position(), from);
    EXPECT_GT(moved, 0.5f);
    EXPECT_LT(moved, 4.9f);
    EXPECT_GT(glm::dot(w.player->transform().forward(), glm::vec3(1, 0, 0)), 0.99f);
    w.Seconds(0.6f);
    EXPECT_NEAR(glm::distance(w.player->transform().position(), from + glm::vec3(5, 0, 0)), 0.0f, 1e-3f);
}

// Returned as the base type, since the arrow takes any building.
Building* MakeBuilding(PlayerWorld& w, const char* name, glm::vec3 at) {
    GameObject* go = w.scene.CreateGameObject(name);
    go->transform().SetPosition(at);
    return go->AddComponent<ArrowBuilding>();
}

TEST(PlayerArrow, PointsToTheNearerTargetAndHidesAfterTheLast) {
    PlayerWorld w;
    PlayerArrow* arrow = w.player->playerArrow.Get();
    const glm::vec3 p = w.player->transform().position();
    Building* far = MakeBuilding(w, "Far", p + glm::vec3(10, 0, 0));
    Building* near = MakeBuilding(w, "Near", p + glm::vec3(0, 0, 5));
    // The farther building is added first, so the choice must come from the distance, 10 against
    // 5, and not from the order.
    w.player->EnableArrow(far);
    w.player->EnableArrow(near);
    w.Frames(2);
    EXPECT_EQ(arrow->Target(), &near->transform());
    EXPECT_TRUE(arrow->visual->activeSelf());
    // The arrow looks at the nearer target along the floor.
    EXPECT_GT(glm::dot(arrow->transform().forward(), glm::vec3(0, 0, 1)), 0.99f);
    // Buying a building takes it off the arrow's list, and the arrow turns to the next nearest.
    // After the last one there is no target and the visual is hidden.
    near->OnBuy.Invoke();
    w.Frames(1);
    EXPECT_EQ(arrow->Target(), &far->transform());
    far->OnBuy.Invoke();
    w.Frames(1);
    EXPECT_EQ(arrow->Target(), nullptr);
    EXPECT_FALSE(arrow->visual->activeSelf());
}

TEST(PlayerArrow, EquallyNearTargetsKeepTheFirstAdded) {
    PlayerWorld w;
    PlayerArrow* arrow = w.player->playerArrow.Get();
    // Measured from the arrow and not from the player, so that both distances are exactly 4.
    const glm::vec3 p = arrow->transform().position();
    GameObject* a = w.scene.CreateGameObject("A");
    a->transform().SetPosition(p + glm::vec3(4, 0, 0));
    GameObject* b = w.scene.CreateGameObject("B");
    b->transform().SetPosition(p + glm::vec3(-4, 0, 0));
    // B goes in first. A later target has to be strictly nearer to take over, which keeps the
    // arrow from flipping between two equal ones.
    arrow->Enable(&b->transform());
    arrow->Enable(&a->transform());
    EXPECT_EQ(arrow->Target(), &b->transform());
}

TEST(PlayerArrow, CloseToTheTargetTheVisualHides) {
    PlayerWorld w;
    PlayerArrow* arrow = w.player->playerArrow.Get();
    GameObject* t = w.scene.CreateGameObject("T");
    // One unit away is close enough to hide the visual, and 8 units away shows it again. The
    // target stays set meanwhile, so the arrow comes back without being enabled anew.
    t->transform().SetPosition(arrow->transform().position() + glm::vec3(1, 0, 0));
    arrow->Enable(&t->transform());
    w.Frames(1);
    EXPECT_FALSE(arrow->visual->activeSelf());
    t->transform().SetPosition(arrow->transform().position() + glm::vec3(8, 0, 0));
    w.Frames(1);
    EXPECT_TRUE(arrow->visual->activeSelf());
}

TEST(PlayerArrow, TraderArrowOnlyUntilTheTraderWasSeen) {
    PlayerWorld w;
    GameObject* trader = w.scene.CreateGameObject("Trader");
    Event<> onStartReward;
    // Marks the trader as seen first. The request for an arrow is then ignored, and no target is
    // added that would later have to be removed.
    w.player->SeeExtratrader();
    w.player->EnableArrow(&trader->transform(), onStartReward);
    EXPECT_EQ(w.player->playerArrow->TargetCount(), 0);
}

}  // namespace
