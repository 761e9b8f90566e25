/*
 * Checks how a storage lays out, reserves, frees, counts, saves and upgrades its places. An item
 * passes through three steps: AddResource reserves a place and returns its position,
 * EndTakeResource finishes the arrival, and Take frees the place again. Units beyond the items on
 * show are held as plain numbers, so StoredCount can exceed the size of Resources. Places exist
 * after either Initialize or SetData, and the tests use one or the other before adding anything.
 */
#include <gtest/gtest.h>
#include <limits>
#include <algorithm>
#include "production/ProductionTestKit.h"

namespace {
using namespace world_test;

struct StorageFixture : ::testing::Test {
    World world;
    ResourceTable resources;
    // These table numbers are also what a saved record holds, so {1, 3} in a record means three
    // bitcoin.
    Resource* bitcoin = resources.Kind(1);
    Resource* dogecoin = resources.Kind(3);

    TestCoin* Coin(Resource* kind) {
        GameObject* go = world.scene.Instantiate(CoinTemplate());
        auto* coin = go->GetComponent<TestCoin>();
        coin->Init(kind, nullptr);
        return coin;
    }
    // Adds an item the way producers do: reserve, jump, finish on landing.
    TestCoin* Deliver(Storage* s, Resource* kind) {
        TestCoin* coin = Coin(kind);
        // The place is taken here, but the arrival is finished by the callback when the jump ends,
        // so a coin counts as stored before it has landed. The callback keeps plain pointers, so
        // storage and coin must both outlive the jump.
        const glm::vec3 local = s->AddResource(coin);
        coin->LocalJumpAlignment(&s->transform(), local, [s, coin] { s->EndTakeResource(coin); });
        return coin;
    }
};

struct PlaceCase {
    int index;
    glm::vec3 position;
};
class StoragePlaces : public StorageFixture, public ::testing::WithParamInterface<PlaceCase> {};

// A place's index splits into column = index % 3, row = index / 3 % 2 and layer = index / 6.
TEST_P(StoragePlaces, FillColumnsAlongZThenRowsAlongXThenLayersUp) {
    Storage* s = MakeStorage(world.scene, "Tray");
    s->Initialize();
    const PlaceCase& c = GetParam();
    const glm::vec3 p = s->CoinPositions().at(static_cast<std::size_t>(c.index))->Position();
    EXPECT_NEAR(p.x, c.position.x, 1e-3);
    EXPECT_NEAR(p.y, c.position.y, 1e-3);
    EXPECT_NEAR(p.z, c.position.z, 1e-3);
}

// Places are spread evenly inside the area with a gap at both edges. Two rows over 2 units step by
// 2 / 3, giving x = -0.333 and 0.333; three columns over 3 units step by 3 / 4, giving z = -0.75,
// 0 and 0.75. Index 6 opens the second layer, 0.5 higher.
INSTANTIATE_TEST_SUITE_P(Grid, StoragePlaces,
                         ::testing::Values(PlaceCase{0, {-0.333f, 0.0f, -0.75f}}, PlaceCase{1, {-0.333f, 0.0f, 0.0f}},
                                           PlaceCase{2, {-0.333f, 0.0f, 0.75f}}, PlaceCase{3, {0.333f, 0.0f, -0.75f}},
                                           PlaceCase{6, {-0.333f, 0.5f, -0.75f}}));

TEST_F(StorageFixture, ItemsInTheAirAlreadyTakeTheirPlaces) {
    StorageShape shape;
    shape.startCapacity = 5;
    Storage* s = MakeStorage(world.scene, "Tray", shape);
    s->Initialize();
    std::vector<TestCoin*> coins;
    for (int i = 0; i < 5; ++i) coins.push_back(Deliver(s, bitcoin));
    // No time has run yet, so the storage is full purely through reservations. Without them,
    // producers could send more items than fit while the first are still flying.
    EXPECT_FALSE(s->HasPlace());
    for (TestCoin* c : coins) EXPECT_FALSE(c->landed);
    world.Seconds(0.5f);
    for (TestCoin* c : coins) {
        EXPECT_TRUE(c->landed);
        EXPECT_FALSE(c->status.has_value()) << "no owner: the status is left alone";
    }
}

TEST_F(StorageFixture, ATakenItemFreesItsPlaceForTheNextOne) {
    Storage* s = MakeStorage(world.scene, "Tray");
    s->Initialize();
    TestCoin* first = Deliver(s, bitcoin);
    Deliver(s, bitcoin);
    Deliver(s, bitcoin);
    world.Seconds(0.5f);
    int removed = 0;
    s->OnRemoveResource.Subscribe([&] { ++removed; });
    // The event, the count and the freed place are checked with no frame in between, so Take has
    // to do all of it at once.
    first->Take();
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(s->Resources.size(), 2u);
    EXPECT_FALSE(s->CoinPositions()[0]->IsFeel());
    // The freed place 0 is filled before the untouched place 3. With 1 and 2 still held, the next
    // free position is then place 3.
    const glm::vec3 next = s->AddResource(Coin(dogecoin));
    EXPECT_EQ(next, s->CoinPositions()[0]->Position());
    EXPECT_EQ(s->GetPosition(), s->CoinPositions()[3]->Position());
}

// An item that moves on must drop its tie to the storage it left. The farm's place 0 is given to a
// newcomer meanwhile, so a tie left behind would free a place that now belongs to another item.
TEST_F(StorageFixture, TakingFromTheSecondStorageLeavesTheFirstStoragesPlaceAlone) {
    Storage* farmTray = MakeStorage(world.scene, "FarmTray");
    Storage* houseTray = MakeStorage(world.scene, "HouseTray");
    farmTray->Initialize();
    houseTray->Initialize();
    TestCoin* travelling = Deliver(farmTray, bitcoin);
    world.Seconds(0.5f);
    travelling->Take();                               // a worker picks it up from the farm
    TestCoin* newcomer = Deliver(farmTray, bitcoin);  // the farm makes another into place 0
    Deliver(houseTray, dogecoin);
    // This only reserves the place, with no jump or finished arrival, and the later Take has to
    // free it all the same.
    const glm::vec3 at = houseTray->AddResource(travelling);  // delivered to the house, place 1
    EXPECT_EQ(at, houseTray->CoinPositions()[1]->Position());
    world.Seconds(0.5f);

    travelling->Take();  // the player takes it from the house
    EXPECT_FALSE(houseTray->CoinPositions()[1]->IsFeel());
    EXPECT_TRUE(houseTray->CoinPositions()[0]->IsFeel());
    EXPECT_TRUE(farmTray->CoinPositions()[0]->IsFeel());
    EXPECT_EQ(farmTray->CoinPositions()[0]->Item(), newcomer);
    EXPECT_EQ(farmTray->Resources.size(), 1u);
    EXPECT_EQ(houseTray->Resources.size(), 1u);
}

TEST_F(StorageFixture, RestoringPlacesTheSavedItemsDirectlyInKindOrder) {
    Storage* s = MakeStorage(world.scene, "Tray");
    // SetData alone builds the places here; no Initialize is needed first.
    s->SetData(std::make_shared<StorageData>(std::vector<ResourceData>{{1, 3}, {3, 2}}, 0, 10, 0));
    ASSERT_EQ(s->Resources.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        auto* coin = dynamic_cast<TestCoin*>(s->CoinPositions()[static_cast<std::size_t>(i)]->Item());
        ASSERT_NE(coin, nullptr) << "place " << i;
        EXPECT_EQ(coin->GetResource(), i < 3 ? bitcoin : dogecoin) << "place " << i;
        // Restored items appear in their places at once: no jump is made, and the position is
        // right without any time running.
        EXPECT_EQ(coin->jumps, 0);
        EXPECT_EQ(coin->transform().localPosition(), s->CoinPositions()[static_cast<std::size_t>(i)]->Position());
    }
    auto counts = s->ResourceCounts();
    ASSERT_EQ(counts.size(), 2u);
    EXPECT_EQ(counts[0].resource, bitcoin);
    EXPECT_EQ(counts[0].count, 3);
    EXPECT_EQ(counts[1].count, 2);
}

// Capacity lowered between sessions: nothing saved is dropped; what has no place on show is
// counted and comes into view as shown items are taken.
TEST_F(StorageFixture, ASaveWithMoreThanTheCapacityKeepsEveryUnit) {
    StorageShape shape;
    shape.startCapacity = 4;
    Storage* s = MakeStorage(world.scene, "Tray", shape);
    // Six units meet a capacity of 4: four get places and two are only counted. HasPlace must stay
    // false until the surplus is gone.
    s->SetData(std::make_shared<StorageData>(std::vector<ResourceData>{{1, 3}, {3, 3}}, 0, 6, 0));
    EXPECT_EQ(s->Resources.size(), 4u);
    EXPECT_EQ(s->StoredCount(), 6);
    EXPECT_FALSE(s->HasPlace());
    int taken = 0;
    std::vector<Resource*> kinds;
    // The limit of 10 ends the loop if taking an item ever fails to lower the stock.
    while (!s->Resources.empty() && taken < 10) {
        StorableItem* top = s->Resources.back();
        kinds.push_back(top->GetResource());
        top->Take();
        ++taken;
        EXPECT_EQ(s->StoredCount(), 6 - taken);
        // While a surplus exists, a counted unit moves into view for each one taken: after the
        // first take 5 are stored and 4 shown, after the third 3 are stored and 3 shown.
        EXPECT_EQ(s->Resources.size(), static_cast<std::size_t>(std::min(4, 6 - taken)));
    }
    EXPECT_EQ(taken, 6);
    // Counted units keep their kind, so the six taken are again three of each.
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), bitcoin), 3);
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), dogecoin), 3);
}

// Units past the items on show are a number: any amount costs what the shown items cost, and
// goes back into the record exactly.
TEST_F(StorageFixture, UnitsPastTheShownItemsAreCountedAndSavedExactly) {
    const int kMax = std::numeric_limits<int>::max();
    StorageShape shape;
    shape.startCapacity = kMax;
    Storage* s = MakeStorage(world.scene, "Tray", shape);
    // The limit on shown items must be set before the restore, which builds the places; otherwise
    // the number of places would follow the huge capacity.
    s->maxShownItems = 5;
    // The two counts add up to exactly the largest int, so the total is full to the limit without
    // overflowing.
    s->SetData(std::make_shared<StorageData>(std::vector<ResourceData>{{1, kMax - 2}, {3, 2}}, 0, 0, 0));
    EXPECT_EQ(s->Resources.size(), 5u);
    EXPECT_EQ(s->CoinPositions().size(), 5u);
    EXPECT_EQ(s->StoredCount(), kMax);
    EXPECT_FALSE(s->HasPlace());
    auto record = std::dynamic_pointer_cast<StorageData>(s->GetData());
    ASSERT_TRUE(record);
    ASSERT_EQ(record->resourceCounts.size(), 2u);
    EXPECT_EQ(record->resourceCounts[0].numberResource, 1);
    EXPECT_EQ(record->resourceCounts[0].countResource, kMax - 2);
    EXPECT_EQ(record->resourceCounts[1].numberResource, 3);
    EXPECT_EQ(record->resourceCounts[1].countResource, 2);

    // A taken item makes room for exactly one unit, which a producer adds as a number.
    s->Resources.back()->Take();
    // A counted unit replaces the taken one on show, so five stay visible while the total drops to
    // one below the limit.
    EXPECT_EQ(s->Resources.size(), 5u);
    EXPECT_TRUE(s->HasPlace());
    s->AddResources(bitcoin, 1, nullptr);
    EXPECT_EQ(s->StoredCount(), kMax);
    EXPECT_EQ(s->Resources.size(), 5u);
}

TEST_F(StorageFixture, UpgradingCapacityAddsPlacesAndWidensTheBar) {
    StorageShape shape;
    shape.withBar = true;
    Storage* s = MakeStorage(world.scene, "Tray", shape);
    s->Initialize();
    for (int i = 0; i < 10; ++i) Deliver(s, bitcoin);
    world.Seconds(0.5f);
    EXPECT_FALSE(s->HasPlace());
    EXPECT_EQ(s->CoinPositions().size(), 10u);
    TestBuyer payer;
    s->Upgrade(payer);  // the first capacity level costs nothing here
    EXPECT_EQ(s->CurrentLevel(), 1);
    // The first level adds one step: 10 + 5 = 15. The ten stored items stay, so the bar keeps its
    // value and only its maximum grows.
    EXPECT_EQ(s->StorageCapacity(), 15);
    EXPECT_EQ(s->CoinPositions().size(), 15u);
    EXPECT_TRUE(s->HasPlace());
    EXPECT_FLOAT_EQ(s->progressbarModule.maxValue(), 15.0f);
    EXPECT_FLOAT_EQ(s->progressbarModule.CurrentValue(), 10.0f);
    // Places added by an upgrade continue the same grid: index 10 is the second layer, second row,
    // middle column.
    EXPECT_EQ(s->CoinPositions()[10]->Position(), s->PlacePosition(10));
}

TEST_F(StorageFixture, TheRecordHoldsKindsCountsLevelCapacityAndPrice) {
    Storage* s = MakeStorage(world.scene, "Tray");
    s->Initialize();
    Deliver(s, dogecoin);
    Deliver(s, bitcoin);
    Deliver(s, dogecoin);
    auto record = std::dynamic_pointer_cast<StorageData>(s->GetData());
    ASSERT_TRUE(record);
    ASSERT_EQ(record->resourceCounts.size(), 2u);
    // The order is not by kind number: dogecoin, number 3, arrived first and precedes bitcoin,
    // number 1. No time has run, so items still in the air are saved too.
    EXPECT_EQ(record->resourceCounts[0].numberResource, 3);
    EXPECT_EQ(record->resourceCounts[0].countResource, 2);
    EXPECT_EQ(record->resourceCounts[1].numberResource, 1);
    EXPECT_EQ(record->capacity, 10);
    EXPECT_EQ(record->level, 0);
}

TEST_F(StorageFixture, APhysicsStorageDropsItemsLooseFromAboveWithinItsArea) {
    Storage* s = MakeStorage(world.scene, "Pool");
    s->isPhysicsResources = true;
    // The area is centred on the storage, so an item may lie at most half of each side away: 1
    // along x and 2 along z.
    s->size = {2.0f, 4.0f};
    s->Initialize();
    TestCoin* coin = Coin(bitcoin);
    const glm::vec3 p = s->AddResource(coin);
    EXPECT_GE(p.y, s->minHeight);
    EXPECT_LE(p.y, s->maxHeight);
    EXPECT_LE(std::abs(p.x), 1.0f);
    EXPECT_LE(std::abs(p.z), 2.0f);
    // Finishing the arrival is what hands the coin over to physics with the storage's starting
    // speed; until then it has just a drop position.
    s->EndTakeResource(coin);
    EXPECT_TRUE(coin->physics);
    EXPECT_FLOAT_EQ(coin->velocity, s->speedY);
    EXPECT_FALSE(s->HasPlace() && s->CoinPositions().empty());
}

TEST_F(StorageFixture, TheUpgradeLineShowsCapacityAndStep) {
    StorageShape shape;
    // A fractional step shows that the text keeps the fraction while the capacity stays a whole
    // number.
    shape.capacityStep = 2.7f;
    Storage* s = MakeStorage(world.scene, "Tray", shape);
    s->Initialize();
    auto lines = s->GetUpgradeDescription();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].prefix, "存储量:");
    EXPECT_EQ(lines[0].currentStat, "10");
    EXPECT_EQ(lines[0].statStep, "(+2.7)");
    s->FreeUpgrade();
    EXPECT_EQ(s->StorageCapacity(), 12) << "a 2.7 step adds 2, also on a free level";
}

}  // namespace
