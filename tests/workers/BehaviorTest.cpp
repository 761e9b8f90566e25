/*
 * Plays workers through a simulated yard, frame by frame, and checks where items end up: from a
 * farm tray to a worker's back and from there into a house's storage. A test places farms and
 * houses on the floor, buys the houses that may be used, hires a worker with its lists, and then
 * lets time pass until a condition holds. Tests about unloading skip the collecting and put a load
 * on the back directly, after two frames that follow the hiring. Results are read from storage
 * contents, the worker's state and its counters.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include "bootstrap/SaveRecords.h"
#include "persistence/GameDataFormat.h"
#include "persistence/GlobalGameData.h"
#include "player/IStackable.h"
#include "production/StorageData.h"
#include "world/Bank.h"
#include "workers/WorkerTestKit.h"

using worker_test::WorkerSpec;
using worker_test::Yard;

namespace {

// The yard is a member, so each test gets a fresh one. The floor is laid in SetUp, before anything
// that stands or walks on it.
struct Behaviour : ::testing::Test {
    Yard yard;
    void SetUp() override { yard.Floor({18, 18}); }

    static SlaveBehaviorInstruction& Script(Slave* w) { return *w->slaveBehaviorInstruction; }
    // Puts items on a worker's back as if it had picked them up, oldest first.
    static void Carry(Slave* w, std::vector<ResourceCount> counts) {
        Script(w).RestoreResources(counts, w->transform());
    }
    // Resource names in storage order, oldest first, so a test can check the order of unloading as
    // well as the amounts. The resource from yard.Bitcoin() appears here as "Exchange".
    static std::vector<std::string> Kinds(const Storage* s) {
        std::vector<std::string> out;
        for (const StorableItem* item : s->Resources) out.push_back(item->GetResource()->name);
        return out;
    }
    // Runs until the condition holds, at most `seconds` of game time; false on time-out.
    template <typename Pred>
    bool RunUntil(Pred done, float seconds) {
        // A game second is 30 frames, so 2 seconds allow 60 steps. The condition is tested before
        // each step, which means that one already true costs no time.
        for (int i = 0; i < static_cast<int>(seconds * 30); ++i) {
            if (done()) return true;
            yard.Frames(1);
        }
        // The loop does not test after its last step, so a condition met in that very frame is
        // caught here.
        return done();
    }
    // The same loop for a yard other than the fixture's, needed when a test builds a second one.
    template <typename Pred>
    static bool RunUntilIn(Yard& y, Pred done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 30); ++i) {
            if (done()) return true;
            y.Frames(1);
        }
        return done();
    }
    // True while walkable floor lies within 0.15 of the worker. The null argument means that the
    // nearest point itself is not wanted.
    bool OnMesh(Slave* w) { return yard.nav.SamplePosition(w->transform().position(), 0.15f, nullptr); }
};

}  // namespace

// From the worker's start the near farm is about 4.5 away and the far one about 11.2. The three
// items on each add up to the capacity of six, so one trip can clear both trays.
TEST_F(Behaviour, CollectsTheNearestItemsUntilFullThenUnloadsOldestKindFirstAtTheHouse) {
    Farm* far = yard.MakeFarm("FarmA", {-5, 0, 5}, yard.Bitcoin());
    Farm* near = yard.MakeFarm("FarmB", {4, 0, -3}, yard.Ethereum());
    std::vector<Resource3D*> farItems = yard.Lay(far, yard.Bitcoin(), 3);
    std::vector<Resource3D*> nearItems = yard.Lay(near, yard.Ethereum(), 3);
    SlaveHouse* house = yard.MakeHouse("House", {5, 0, 5}, 20);
    Yard::Buy(house);
    Slave* w = yard.MakeWorker("Worker", {0, 0, -5});
    Yard::Hire(w, {far, near}, {house});
    ASSERT_EQ(w->MaxCountResources(), 6);

    // Waits for the first target to be chosen, since the check below dereferences nothing but
    // compares this pointer with the items.
    ASSERT_TRUE(RunUntil([&] { return w->moveModule.MovePoint() != nullptr; }, 2.0f));
    Transform* first = w->moveModule.MovePoint();
    EXPECT_TRUE(std::any_of(nearItems.begin(), nearItems.end(), [first](Resource3D* i) {
        return &i->transform() == first;
    })) << "the first target is an item of the nearer farm";
    EXPECT_EQ(Script(w).State(), SlaveBehaviorState::Collecting);

    bool alwaysOnMesh = true;
    const bool delivered = RunUntil(
        [&] {
            // Updated inside the condition, so the position is checked at every frame of the trip
            // and one step off the mesh is remembered.
            alwaysOnMesh = alwaysOnMesh && OnMesh(w);
            // Both halves are needed: six items stored and none left on the back.
            return Yard::Count(house->SlaveStorage()) == 6 && Yard::Carried(w) == 0;
        },
        40.0f);
    ASSERT_TRUE(delivered) << "carried " << Yard::Carried(w) << ", in the house " << Yard::Count(house->SlaveStorage());
    EXPECT_TRUE(alwaysOnMesh) << "the worker never left the mesh";
    const std::vector<std::string> want = {"Ethereum", "Ethereum", "Ethereum", "Exchange", "Exchange", "Exchange"};
    EXPECT_EQ(Kinds(house->SlaveStorage()), want) << "the kind picked up first is unloaded first";
    EXPECT_EQ(Yard::Count(far->_storage) + Yard::Count(near->_storage), 0);
    // The status is read a second later, which gives the last items time to finish their move into
    // the house.
    yard.Seconds(1.0f);
    for (const StorableItem* item : house->SlaveStorage()->Resources)
        EXPECT_EQ(item->GetResourceStatus(), ResourceStatus::OnSlaveHouse);
    EXPECT_EQ(Script(w).Delivered(), 6);
}

// West and East are both 4 away, so the order of the list decides between them. Closed is only 2
// away and would win if an unbought house counted.
TEST_F(Behaviour, ChoosesTheNearestHouseWithRoomAndTheFirstListedAtEqualDistance) {
    SlaveHouse* west = yard.MakeHouse("West", {-4, 0, 0}, 4);
    SlaveHouse* east = yard.MakeHouse("East", {4, 0, 0}, 4);
    SlaveHouse* closed = yard.MakeHouse("Closed", {0, 0, 2}, 4);
    Yard::Buy(west);
    Yard::Buy(east);
    Slave* w = yard.MakeWorker("Worker", {0, 0, 0});
    struct Case {
        std::vector<SlaveHouse*> list;
        Storage* want;
    };
    const Case cases[] = {
        {{west, east}, west->SlaveStorage()},
        {{east, west}, east->SlaveStorage()},
        {{closed, east, west}, east->SlaveStorage()},  // a house not bought is no place to unload
    };
    Yard::Hire(w, {}, {west, east});
    yard.Frames(2);
    for (const Case& c : cases) {
        // Replaces the list directly and asks again, so the choice is checked without any walking.
        Script(w)._slaveHouses = c.list;
        EXPECT_EQ(Script(w).NearestStorage(), c.want);
    }
    // A full house is passed over.
    Script(w)._slaveHouses = {west, east};
    // Four items use up the capacity of 4 in West, which is listed first and would otherwise be
    // chosen.
    for (int i = 0; i < 4; ++i) {
        auto* item = yard.Bitcoin()->SpawnResource<Resource3D>(west->SlaveStorage()->transform(), nullptr);
        west->SlaveStorage()->AddResource(item);
    }
    EXPECT_EQ(Script(w).NearestStorage(), east->SlaveStorage());
}

// Small is 3 away and Big about 11, so Small is served first although it cannot take the whole
// load.
TEST_F(Behaviour, TwoFreePlacesTakeTwoItemsAndTheRestGoesToTheNextHouseWithRoom) {
    SlaveHouse* small = yard.MakeHouse("Small", {-3, 0, 0}, 2);
    SlaveHouse* big = yard.MakeHouse("Big", {5, 0, 5}, 20);
    Yard::Buy(small);
    Yard::Buy(big);
    Slave* w = yard.MakeWorker("Worker", {-3, 0, -3});
    Yard::Hire(w, {}, {small, big});
    yard.Frames(2);
    Carry(w, {{yard.Bitcoin(), 4}, {yard.Ethereum(), 2}});
    ASSERT_EQ(Yard::Carried(w), 6);
    // Small takes two of the four Bitcoin items. The other two and both Ethereum items make the
    // four awaited in Big.
    ASSERT_TRUE(RunUntil([&] { return Yard::Count(big->SlaveStorage()) == 4; }, 30.0f));
    EXPECT_EQ(Kinds(small->SlaveStorage()), (std::vector<std::string>{"Exchange", "Exchange"}));
    EXPECT_EQ(Kinds(big->SlaveStorage()), (std::vector<std::string>{"Exchange", "Exchange", "Ethereum", "Ethereum"}));
    EXPECT_EQ(Yard::Carried(w), 0);
}

// Follows one worker through three situations: a partial load with no room, a full load with no
// room, and room that appears again. The state must differ between the first two.
TEST_F(Behaviour, WithEveryHouseFullAFullWorkerRestsUntilThereIsRoomAgain) {
    SlaveHouse* house = yard.MakeHouse("House", {-3, 0, 4}, 2);
    Yard::Buy(house);
    Farm* farm = yard.MakeFarm("Farm", {4, 0, -4}, yard.Bitcoin());
    Slave* w = yard.MakeWorker("Worker", {0, 0, -6});
    Yard::Hire(w, {farm}, {house});
    yard.Frames(2);
    Carry(w, {{yard.Bitcoin(), 6}});
    // Two fit; with four left (not full) and nothing to pick up it searches and does not unload.
    ASSERT_TRUE(RunUntil([&] { return Yard::Count(house->SlaveStorage()) == 2 && Yard::Carried(w) == 4; }, 20.0f));
    // Three more seconds show that this is a lasting state and not a moment between two others.
    yard.Seconds(3.0f);
    EXPECT_EQ(Script(w).State(), SlaveBehaviorState::Collecting);
    EXPECT_EQ(Yard::Carried(w), 4);
    // Items appear: it fills up to six, finds no room and walks back to its resting spot.
    yard.Lay(farm, yard.Bitcoin(), 4);
    // With six on its back it can neither collect nor unload, which is what separates this state
    // from the earlier Collecting.
    ASSERT_TRUE(RunUntil([&] { return Script(w).State() == SlaveBehaviorState::WaitingForStorage; }, 20.0f));
    EXPECT_EQ(Yard::Carried(w), 6);
    // Four items were laid and there was space for two, so two stay on the tray.
    EXPECT_EQ(Yard::Count(farm->_storage), 2) << "no more than it may carry";
    yard.Seconds(6.0f);
    // Within 1 of the resting spot is enough; the worker need not stand exactly on it.
    EXPECT_LT(glm::length(w->transform().position() - w->defaultPosition->position()), 1.0f);
    EXPECT_EQ(Script(w).State(), SlaveBehaviorState::WaitingForStorage);
    // The player empties the house: the worker goes and unloads.
    while (!house->SlaveStorage()->Resources.empty()) house->SlaveStorage()->Resources.back()->Take();
    // The house holds two again, so the load of six drops to four.
    ASSERT_TRUE(RunUntil([&] { return Yard::Count(house->SlaveStorage()) == 2; }, 20.0f));
    EXPECT_EQ(Yard::Carried(w), 4);
}

TEST_F(Behaviour, StopUnloadsEverythingThenReportsIt) {
    SlaveHouse* house = yard.MakeHouse("House", {4, 0, 4}, 20);
    Yard::Buy(house);
    Slave* w = yard.MakeWorker("Worker", {-4, 0, -4});
    Yard::Hire(w, {}, {house});
    yard.Frames(2);
    int stops = 0;
    // Counts the reports, so that both a missing and a repeated one would show.
    Script(w).OnStop.Subscribe([&] { ++stops; });
    Carry(w, {{yard.Bitcoin(), 2}, {yard.Ethereum(), 1}});
    Script(w).Stop();
    // With items on the back, Stop merely starts the unloading; the report has to wait until the
    // last item is delivered.
    EXPECT_EQ(stops, 0);
    ASSERT_TRUE(RunUntil([&] { return stops > 0; }, 20.0f));
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(Kinds(house->SlaveStorage()), (std::vector<std::string>{"Exchange", "Exchange", "Ethereum"}));
    EXPECT_FALSE(Script(w).IsWorking()) << "the work loop does not come back by itself";

    Script(w).Stop();
    EXPECT_EQ(stops, 2) << "nothing carried: reported at once";
    yard.Seconds(1.0f);
    // A further second makes sure that the immediate report is not followed by a delayed one.
    EXPECT_EQ(stops, 2);
}

TEST_F(Behaviour, ADestroyedTargetIsDroppedAtOnce) {
    WorkerSpec spec;
    // A pause of 2 seconds, much longer than the 0.3 seconds allowed at the end, so a quick change
    // of target cannot be the result of the pause running out.
    spec.searchNewDelay = 2.0f;
    Farm* a = yard.MakeFarm("FarmA", {5, 0, 0}, yard.Bitcoin());
    Farm* b = yard.MakeFarm("FarmB", {-6, 0, 6}, yard.Ethereum());
    Resource3D* target = yard.Lay(a, yard.Bitcoin(), 1).front();
    Resource3D* next = yard.Lay(b, yard.Ethereum(), 1).front();
    Slave* w = yard.MakeWorker("Worker", {-2, 0, -2}, spec);
    Yard::Hire(w, {a, b}, {});
    // FarmA is about 7.3 away and FarmB about 8.9, so the item in FarmA is the first target.
    ASSERT_TRUE(RunUntil([&] { return w->moveModule.MovePoint() == &target->transform(); }, 2.0f));
    // The player takes it: the worker keeps after it through its pause...
    target->Take();
    // Off the tray but still existing, so the worker's target remains valid.
    target->transform().SetParent(nullptr, true);
    yard.Seconds(0.5f);
    EXPECT_EQ(w->moveModule.MovePoint(), &target->transform());
    // ...until it is spent: then at once to the next item, not after the pause.
    target->Destroy();
    // Less than the search pause: the new target must come from noticing the destroyed one.
    yard.Seconds(0.3f);
    EXPECT_EQ(w->moveModule.MovePoint(), &next->transform());
}

// Both nearest choices are walled in: the closed tray is 5 away against about 7.2 for the open
// one, and Shut is nearer to the open tray than Reachable. The worker has to try and drop each
// before it can finish.
TEST_F(Behaviour, AnUnreachableItemOrHouseIsGivenUpAfterATimeOut) {
    // A tray walled in on every side, nearest to the worker.
    Farm* walled = yard.MakeFarm("Walled", {0, 0, 3}, yard.Bitcoin());
    yard.Block("W1", {0, 1, 4.3f}, {3, 2, 0.3f});
    yard.Block("W2", {0, 1, 1.7f}, {3, 2, 0.3f});
    yard.Block("W3", {1.35f, 1, 3}, {0.3f, 2, 2.3f});
    yard.Block("W4", {-1.35f, 1, 3}, {0.3f, 2, 2.3f});
    Farm* open = yard.MakeFarm("Open", {-6, 0, -6}, yard.Ethereum());
    yard.Lay(walled, yard.Bitcoin(), 1);
    yard.Lay(open, yard.Ethereum(), 1);
    // The same for a house: the walled one is nearer.
    SlaveHouse* shut = yard.MakeHouse("Shut", {6, 0, -2}, 10);
    yard.Block("S1", {6, 1, -0.7f}, {3, 2, 0.3f});
    yard.Block("S2", {6, 1, -3.3f}, {3, 2, 0.3f});
    yard.Block("S3", {7.35f, 1, -2}, {0.3f, 2, 2.3f});
    yard.Block("S4", {4.65f, 1, -2}, {0.3f, 2, 2.3f});
    SlaveHouse* reachable = yard.MakeHouse("Reachable", {6, 0, 6}, 10);
    Yard::Buy(shut);
    Yard::Buy(reachable);
    WorkerSpec spec;
    // One item fills the worker and upgrades add nothing, so it must look for a house right after
    // the first pickup.
    spec.startCapacity = 1;
    spec.capacityStep = 0;
    Slave* w = yard.MakeWorker("Worker", {0, 0, -2}, spec);
    // A short limit keeps two failed walks well within the 60 seconds allowed below.
    w->walkTimeout = 1.0f;
    Yard::Hire(w, {walled, open}, {shut, reachable});
    ASSERT_TRUE(RunUntil([&] { return Yard::Count(reachable->SlaveStorage()) == 1; }, 60.0f))
        << "gave up " << Script(w).GiveUps() << " times";
    EXPECT_EQ(Yard::Count(walled->_storage), 1) << "still out of reach";
    EXPECT_EQ(Yard::Count(open->_storage), 0);
    EXPECT_EQ(Yard::Count(shut->SlaveStorage()), 0);
    // Exactly two: a target that was given up must not be tried over and over.
    EXPECT_EQ(Script(w).GiveUps(), 2) << "the walled tray and the walled house, once each";
}

// The counts and the stack disagree here, and unloading has to cope with it without getting stuck.
TEST_F(Behaviour, AnItemTheStackDoesNotHaveIsSkippedWhenUnloading) {
    SlaveHouse* house = yard.MakeHouse("House", {3, 0, 3}, 10);
    Yard::Buy(house);
    Slave* w = yard.MakeWorker("Worker", {-3, 0, -3});
    Yard::Hire(w, {}, {house});
    yard.Frames(2);
    Carry(w, {{yard.Bitcoin(), 1}});
    // Counted as two, but only one is on the stack.
    Script(w)._resourceCounts = {{yard.Ethereum(), 1}, {yard.Bitcoin(), 1}};
    int stops = 0;
    Script(w).OnStop.Subscribe([&] { ++stops; });
    Script(w).Stop();
    ASSERT_TRUE(RunUntil([&] { return stops > 0; }, 20.0f));
    // The missing Ethereum item comes first in the list, yet the Bitcoin item after it is still
    // delivered and the stop is reported.
    EXPECT_EQ(Kinds(house->SlaveStorage()), (std::vector<std::string>{"Exchange"}));
    // Counts items really handed over, so the skipped one is not included.
    EXPECT_EQ(Script(w).Delivered(), 1);
}

TEST_F(Behaviour, ItemsInAWorkerHouseOrOnABankTrayAreNotPickedUp) {
    struct Case {
        const char* owner;
        ResourceStatus status;
    };
    GameObject* bankGo = yard.scene.CreateGameObject("Bank");
    Bank* bank = bankGo->AddComponent<Bank>();
    SlaveHouse* house = yard.MakeHouse("House", {0, 0, 3}, 10);
    Yard::Buy(house);
    Storage* bankTray = Yard::MakeStorage(yard.scene, nullptr, {-3, 0.1f, 3}, 10);
    // The owner decides which status items get in this storage. The loose tray below has no owner
    // on purpose.
    bankTray->SetOwner(bank);
    Storage* loose = Yard::MakeStorage(yard.scene, nullptr, {3, 0.1f, 3}, 10);
    const std::pair<Storage*, ResourceStatus> cases[] = {{house->SlaveStorage(), ResourceStatus::OnSlaveHouse},
                                                         {bankTray, ResourceStatus::OnBank}};
    for (const auto& [storage, status] : cases) {
        auto* item = yard.Bitcoin()->SpawnResource<Resource3D>(storage->transform(), nullptr);
        // AddResource returns the place of the item within the storage, and EndTakeResource
        // completes the storing. The status is checked after both.
        item->transform().SetLocalPosition(storage->AddResource(item));
        storage->EndTakeResource(item);
        EXPECT_EQ(item->GetResourceStatus(), status);
    }
    auto* kept = yard.Bitcoin()->SpawnResource<Resource3D>(loose->transform(), nullptr);
    // Set before storing, so the check shows that a tray without an owner leaves an existing
    // status alone.
    kept->SetResourceStatus(ResourceStatus::OnBank);
    loose->AddResource(kept);
    loose->EndTakeResource(kept);
    EXPECT_EQ(kept->GetResourceStatus(), ResourceStatus::OnBank) << "no owner: the status stays";

    // A worker walking across the trays takes nothing from them.
    Slave* w = yard.MakeWorker("Worker", {-5, 0, 3});
    // No farms and no houses, so the worker's own routine has nowhere to send it and the walk
    // comes from MoveTo below.
    Yard::Hire(w, {}, {});
    yard.Frames(2);
    GameObject* across = yard.scene.CreateGameObject("Across");
    // The trays stand at x -3, 0 and 3 on the line z = 3, and the walk runs along it from x -5 to
    // 5.
    across->transform().SetPosition({5, 0, 3});
    w->moveModule.MoveTo(across->transform());
    yard.Seconds(6.0f);
    // Proves that the worker really crossed the trays; had it stood still, carrying nothing would
    // prove nothing.
    EXPECT_GT(w->transform().position().x, 4.0f);
    EXPECT_EQ(Yard::Carried(w), 0);
    EXPECT_EQ(Yard::Count(house->SlaveStorage()) + Yard::Count(bankTray), 2);
}

TEST_F(Behaviour, HiddenWorkersKeepWhatTheyCarryAndStartWithASearchWhenShown) {
    SlaveHouse* house = yard.MakeHouse("House", {5, 0, 5}, 10);
    Yard::Buy(house);
    Slave* w = yard.MakeWorker("Worker", {-5, 0, -5});
    // SetActiveSlaves works on the house's own list, so the worker has to be in it.
    house->slaves = {w};
    Yard::Hire(w, {}, {house});
    yard.Frames(2);
    Carry(w, {{yard.Bitcoin(), 6}});
    ASSERT_TRUE(RunUntil([&] { return Script(w).State() == SlaveBehaviorState::WalkingToStorage; }, 5.0f));
    // Lets it get under way, so that it is hidden in the middle of a walk.
    yard.Seconds(0.5f);
    house->SetActiveSlaves(false);
    EXPECT_FALSE(w->gameObject().activeSelf());
    yard.Seconds(3.0f);
    // A hidden worker makes no progress, however long it stays hidden.
    EXPECT_EQ(Yard::Count(house->SlaveStorage()), 0);
    EXPECT_EQ(Yard::Carried(w), 6);
    house->SetActiveSlaves(true);
    // It does not resume the interrupted walk; a new search leads it to the house again.
    EXPECT_EQ(Script(w).State(), SlaveBehaviorState::Searching);
    ASSERT_TRUE(RunUntil([&] { return Yard::Count(house->SlaveStorage()) == 6; }, 30.0f));
}

// Takes a worker through the whole path: record, bytes, record, and a new worker in another yard.
// Level, load and order must all arrive.
TEST_F(Behaviour, WhatAWorkerCarriesSurvivesTheSaveFile) {
    SlaveHouse* house = yard.MakeHouse("House", {5, 0, 5}, 10);
    Yard::Buy(house);
    Slave* w = yard.MakeWorker("Worker", {-5, 0, -5});
    Yard::Hire(w, {}, {house});
    w->FreeUpgrade();
    w->FreeUpgrade();
    yard.Frames(2);
    // Two free upgrades raise the capacity from 6 to 10, which the load below uses up. If the
    // level were lost on loading, ten items would be too many.
    ASSERT_EQ(w->MaxCountResources(), 10);
    Carry(w, {{yard.Ethereum(), 4}, {yard.Bitcoin(), 6}});
    // The file knows the record classes the start-up registers.
    RegisterSaveRecords();
    auto* entity = w->gameObject().GetComponent<SavableEntity>();
    GlobalGameData saved(std::make_shared<DataDictionary>());
    // The key 7 is arbitrary, but the lookup after loading must use the same one.
    saved.data->Add(7, entity->GetData());
    const std::string bytes = GameDataFormat::Serialize(saved);

    // A second yard with its own worker and house, so that what the new worker knows can only have
    // come from the bytes.
    Yard again;
    again.Floor({18, 18});
    SlaveHouse* house2 = again.MakeHouse("House", {5, 0, 5}, 10);
    Yard::Buy(house2);
    Slave* w2 = again.MakeWorker("Worker", {-5, 0, -5});
    // Given its house list before the data, while the level is left to the record: 3 is expected
    // after loading.
    w2->Init({}, {house2});
    auto loaded = GameDataFormat::Deserialize(bytes);
    ASSERT_TRUE(loaded.ok()) << loaded.error;
    w2->gameObject().GetComponent<SavableEntity>()->SetData(*loaded.data->data->Find(7));
    EXPECT_EQ(w2->CurrentLevel(), 3);
    // Kept until the stack is built, and counted in the next save meanwhile.
    auto pending = std::dynamic_pointer_cast<StorageData>(w2->gameObject().GetComponent<BotCargo>()->GetData());
    ASSERT_TRUE(pending);
    int pendingTotal = 0;
    // Adds up the kinds: 4 and 6 give 10. A save made at this early moment must not lose the load.
    for (const ResourceData& d : pending->resourceCounts) pendingTotal += d.countResource;
    EXPECT_EQ(pendingTotal, 10);
    // A few frames let the stack be built, after which the waiting load is placed on it.
    again.Frames(3);
    ASSERT_EQ(Yard::Carried(w2), 10);
    const auto& counts = w2->slaveBehaviorInstruction->_resourceCounts;
    ASSERT_EQ(counts.size(), 2u);
    // Ethereum was picked up first and must still be first, since the order of the counts is the
    // order of unloading.
    EXPECT_EQ(counts[0].resource, again.Ethereum());
    EXPECT_EQ(counts[0].count, 4);
    EXPECT_EQ(w2->stackModule->Columns.back()->ItemsCount(), 10) << "on its stack, not only counted";
    // Steps the second yard; RunUntil would advance the fixture's yard and this worker would never
    // move.
    EXPECT_TRUE(RunUntilIn(
        again, [&] { return Yard::Count(house2->SlaveStorage()) == 10; }, 30.0f))
        << "and delivered";
}
