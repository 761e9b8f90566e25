// The resource table: kind numbers, lookups by currency name, the starting budget.
#include <gtest/gtest.h>
#include "core/ListResources.h"
#include "core/Resource.h"
#include "services/Umbrella.h"
#include "upgrades/ProjectGameSettings.h"

namespace {

// Gives each test an empty table and a starting budget of 150. No table below lists 150 as a
// count, so reading 150 back shows that the budget was applied.
class Resources : public ::testing::Test {
protected:
    void SetUp() override {
        Umbrella::Reset();
        // The instance is shared by the whole process; a table left registered by an earlier test
        // would keep this one from registering.
        ListResources::ResetInstance();
        ProjectServerInterface::RegisterServerObjects();
        ProjectGameSettings settings;
        settings.gameplaySettings.startingBudget = 150;
        Umbrella::GameSettings().SetGameSettings(settings);
    }
    // The registered table may be this fixture's own member, which dies right after TearDown, so
    // the shared pointer must be cleared first.
    void TearDown() override { ListResources::ResetInstance(); }

    // A table built from hand-made kinds, as scene data would list them.
    ListResources& Table(std::initializer_list<std::pair<const char*, int>> kinds) {
        for (auto [name, count] : kinds) {
            owned.push_back(std::make_unique<Resource>(name, name));
            // The table gets a plain pointer while owned keeps the object. When owned grows it
            // moves the unique_ptrs, not the Resources, so pointers already handed out stay valid.
            table.resourcesCount.emplace_back(owned.back().get(), count);
        }
        return table;
    }

    // Declared before table and therefore destroyed after it, so the kinds outlive the entries
    // that point at them.
    std::vector<std::unique_ptr<Resource>> owned;
    ListResources table;
};

TEST_F(Resources, DefaultTableKeepsItsFixedOrder) {
    auto defaults = ListResources::CreateDefault();
    const std::vector<std::string> expected{"Dollar", "Exchange", "Ethereum", "Dogecoin", "Supercoin"};
    ASSERT_EQ(defaults->resourcesCount.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(defaults->resourcesCount[i].resource->name, expected[i]);
        // A kind's number is its index in the table, and saved data holds that number, so
        // reordering the defaults would change which kind an old save means.
        EXPECT_EQ(defaults->GetNumber(defaults->resourcesCount[i].resource), static_cast<int>(i));
    }
}

TEST_F(Resources, LookupsApplyTheStartingBudgetOnce) {
    ListResources& t = Table({{"Dollar", 5}, {"Exchange", 0}});
    // The first lookup loads the configuration as a side effect: Dollar goes from its listed 5 to
    // the budget of 150 and ConfigLoaded becomes true.
    Resource* dollar = t.GetResource(CurrencyType::Dollar);
    ASSERT_EQ(dollar, owned[0].get());
    EXPECT_TRUE(t.ConfigLoaded);
    EXPECT_EQ(t.resourcesCount[0].count, 150);
    // Later changes stay: the budget is applied once per run.
    t.SetResource(CurrencyType::Dollar, 7);
    // A lookup by number goes through the same check. With ConfigLoaded already set it leaves the
    // 7 alone; a second load would bring back 150.
    t.GetResource(0);
    EXPECT_EQ(t.resourcesCount[0].count, 7);
}

TEST_F(Resources, SetResourceBeforeTheFirstLookupIsOverwrittenByTheBudget) {
    ListResources& t = Table({{"Dollar", 5}});
    // SetResource does not load the configuration, so the count goes from 5 to 900 and then to 150
    // at the first check.
    t.SetResource(CurrencyType::Dollar, 900);
    EXPECT_FALSE(t.ConfigLoaded);
    t.CheckToLoadConfig();
    EXPECT_EQ(t.resourcesCount[0].count, 150);
}

TEST_F(Resources, NamesMustMatchExactly) {
    ListResources& t = Table({{"dollar", 5}, {"Dollar ", 6}, {"Ethereum", 1}, {"Ethereum", 2}});
    // Neither the lower-case name nor the one with a trailing space matches. The lookup still
    // loads the configuration, but with no exact Dollar entry the budget lands nowhere and both
    // counts stay as listed.
    EXPECT_EQ(t.GetResource(CurrencyType::Dollar), nullptr);
    EXPECT_EQ(t.resourcesCount[0].count, 5);
    EXPECT_EQ(t.resourcesCount[1].count, 6);
    // Two entries with one name: lookups find the first, SetResource sets both.
    EXPECT_EQ(t.GetResource(CurrencyType::Ethereum), owned[2].get());
    t.SetResource(CurrencyType::Ethereum, 40);
    EXPECT_EQ(t.resourcesCount[2].count, 40);
    EXPECT_EQ(t.resourcesCount[3].count, 40);
    EXPECT_EQ(t.GetResource(CurrencyType::Exchange), nullptr);
}

TEST_F(Resources, SaveConversionsRoundTripAndRejectUnknownNumbers) {
    ListResources& t = Table({{"Dollar", 0}, {"Exchange", 0}, {"Dogecoin", 0}});
    const ResourceData data = t.ToData(ResourceCount(owned[2].get(), 17));
    // Numbers belong to the table at hand: Dogecoin is 2 here but 3 in the default table.
    EXPECT_EQ(data.numberResource, 2);
    EXPECT_EQ(data.countResource, 17);
    const ResourceCount back = t.FromData(data);
    EXPECT_EQ(back.resource, owned[2].get());
    EXPECT_EQ(back.count, 17);
    // A number from a damaged save finds no kind instead of reading past the table.
    EXPECT_EQ(t.FromData(ResourceData(9, 1)).resource, nullptr);
    EXPECT_EQ(t.GetResource(-1), nullptr);
    Resource stranger("Stranger", "stranger");
    // A kind outside the table gives -1, and GetResource(-1) gives null, so a failed search in one
    // direction stays a failed search in the other.
    EXPECT_EQ(t.GetNumber(&stranger), -1);
}

TEST_F(Resources, TheFirstRegisteredTableStays) {
    ListResources other;
    table.Singleton();
    other.Singleton();
    EXPECT_EQ(ListResources::Instance(), &table);
}

}  // namespace

#include "platform/Scene.h"
#include "world/Chunk.h"

namespace {

// The item side of a spawn: what the item class offers.
class TestItem : public Component {
public:
    // Both fields are filled only by Init, so a non-null kind after a spawn proves that
    // SpawnResource called it.
    Resource* kind = nullptr;
    Chunk* room = nullptr;
    void Init(Resource* resource, Chunk* chunkSpawnedIn) {
        kind = resource;
        room = chunkSpawnedIn;
    }
};

TEST(ResourceSpawn, ItemTakesKindRoomAndTheSpawnPointsPose) {
    Scene scene;
    GameObject* point = scene.CreateGameObject("SpawnPoint");
    point->transform().SetPosition({1.0f, 2.0f, 3.0f});
    point->transform().SetEulerAngles({0.0f, 90.0f, 0.0f});
    Resource bitcoin("Exchange", "bitcoin");
    // The kind carries a factory instead of a finished object; SpawnResource runs it, then looks
    // for the item component on what it returns.
    bitcoin.resource3D = [](Scene& s, Transform* parent) {
        GameObject* item = s.CreateGameObject("Bitcoin", parent);
        item->AddComponent<TestItem>();
        // An offset the spawn has to undo: kept, it would leave the item away from the point,
        // while the checks below want it exactly at (1, 2, 3).
        item->transform().SetLocalPosition({5.0f, 5.0f, 5.0f});
        return item;
    };
    Chunk* room = scene.CreateGameObject("Room")->AddComponent<Chunk>();
    TestItem* item = bitcoin.SpawnResource<TestItem>(point->transform(), room);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->kind, &bitcoin);
    EXPECT_EQ(item->room, room);
    EXPECT_EQ(item->transform().parent(), &point->transform());
    const glm::vec3 p = item->transform().position();
    EXPECT_NEAR(p.x, 1.0f, 1e-5f);
    EXPECT_NEAR(p.y, 2.0f, 1e-5f);
    EXPECT_NEAR(p.z, 3.0f, 1e-5f);
    EXPECT_NEAR(item->transform().eulerAngles().y, 90.0f, 1e-3f);

    // A kind with no resource3D factory yields null instead of calling an empty function.
    Resource empty("Dollar", "dollar");
    EXPECT_EQ(empty.SpawnResource<TestItem>(point->transform(), room), nullptr);
}

}  // namespace
