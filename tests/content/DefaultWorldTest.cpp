#include <gtest/gtest.h>
#include <filesystem>
#include <set>
#include <unistd.h>
#include "app/GameRuntime.h"
#include "app/GameScenarioHost.h"
#include "content/DefaultWorld.h"
#include "player/PlayerController.h"
#include "content/WorldLayout.h"
#include "core/GameController.h"
#include "core/ListResources.h"
#include "core/Resource.h"
#include "persistence/DateTime.h"
#include "persistence/SavingManager.h"
#include "platform/Application.h"
#include "platform/DataFolder.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/input/FixedJoystick.h"
#include "production/Farm.h"
#include "production/OfflineResourceGenerator.h"
#include "production/Storage.h"
#include "world/Building.h"
#include "world/Chunk.h"

namespace {

struct DefaultWorld : ::testing::Test {
    std::filesystem::path folder = std::filesystem::temp_directory_path() / ("content_world_" + std::to_string(::getpid()));
    DateTime now = DateTime::FromParts(2026, 6, 1, 12, 0, 0, 0, DateTimeKind::Local);
    std::unique_ptr<GameScenarioHost> host;
    double played = 0.0;

    void SetUp() override {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        GameRuntimeOptions o;
        o.dataDir = folder.string();
        o.seed = 1;
        GameRuntime::Configure(o);
        GameRuntime::SetWorldBuilder(&BuildDefaultWorld);
        DateTime::SetNowProvider([this] { return now + TimeSpan::FromSeconds(played); });
    }
    void TearDown() override {
        host.reset();
        Application::Reset();
        DateTime::SetNowProvider({});
        DataFolder::SetOverride({});
        std::filesystem::remove_all(folder);
    }
    void Start() {
        Application::Reset();
        played = 0.0;
        host = std::make_unique<GameScenarioHost>();
    }
    void Seconds(float s) {
        const int frames = static_cast<int>(s * 30.0f + 0.5f);
        for (int i = 0; i < frames; ++i) {
            host->StepFrame();
            played += host->FrameDelta();
        }
    }
    GameController* game() { return host->game(); }
    PlayerController* player() { return host->scene().FindObjectOfType<PlayerController>(true); }
    Building* Find(const std::string& path) {
        GameObject* go = host->scene().Find(path);
        return go ? go->GetComponent<Building>() : nullptr;
    }
    int Dollars() { return player()->GetCount(ListResources::Instance()->GetResource(0)); }
    // Steers the joystick straight at the target until the player stands on it.
    void WalkTo(glm::vec3 target) {
        FixedJoystick* j = host->joystick();
        for (int i = 0; i < 30 * 20; ++i) {
            glm::vec3 d = target - *host->PlayerPosition();
            d.y = 0;
            if (glm::length(d) < 0.3f) break;
            j->InjectDirection(glm::normalize(glm::vec2(d.x, d.z)));
            Seconds(1.0f / 30.0f);
        }
        j->InjectRelease();
        Seconds(1.0f / 30.0f);
    }
};

TEST_F(DefaultWorld, LayoutIdsAreUniqueAndEveryRoomHasItsBuildings) {
    std::set<int> ids;
    for (const RoomLayout& r : WorldLayout::Rooms()) EXPECT_TRUE(ids.insert(r.id).second) << r.name;
    for (const SiteLayout& s : WorldLayout::Sites()) EXPECT_TRUE(ids.insert(s.id).second) << s.name;
    EXPECT_FALSE(ids.count(WorldLayout::kPlayerEntityId));
    Start();
    Seconds(0.1f);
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

TEST_F(DefaultWorld, AFreshStartOpensTheFirstFarmAloneAtTheSettingsPrice) {
    Start();
    Seconds(0.1f);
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
    Start();
    Seconds(0.1f);
    Farm* first = dynamic_cast<Farm*>(Find("Room0/FarmBitcoin"));
    ASSERT_TRUE(first);
    WalkTo(first->BuyTriggerTransform()->position());
    Seconds(2.5f);
    EXPECT_EQ(first->CurrentLevel(), 1);
    EXPECT_TRUE(first->IsActive());
    EXPECT_EQ(Dollars(), 50);
    Building* bank = Find("Room0/Bank");
    ASSERT_TRUE(bank);
    EXPECT_TRUE(bank->IsOpen()) << "the next tier opens";
}

}  // namespace
