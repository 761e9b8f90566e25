// The local back-ends of the services facade that are not advertisements or analytics.
#include <gtest/gtest.h>
#include "platform/NetworkReachability.h"
#include "services/Umbrella.h"
#include "upgrades/ProjectGameSettings.h"

namespace {

class LocalServices : public ::testing::Test {
protected:
    void SetUp() override { Umbrella::Reset(); }
    void TearDown() override { NetworkReachability::SetOverride(std::nullopt); }
};

TEST_F(LocalServices, PopUpsStayOpenUntilClosedAndCloseOldestFirst) {
    CoreService& core = Umbrella::Core();
    std::vector<int> closed;
    core.ShowPopUpInfo([&] { closed.push_back(1); });
    core.ShowPopUpInfo([&] { closed.push_back(2); }, "second");
    EXPECT_TRUE(closed.empty());
    ASSERT_NE(core.CurrentPopUp(), nullptr);
    EXPECT_EQ(core.CurrentPopUp()->text, CoreService::kNoConnectionText) << "no body: the services' own text";
    core.ClosePopUp();
    EXPECT_EQ(closed, std::vector<int>{1});
    EXPECT_EQ(core.CurrentPopUp()->text, "second");
    core.ClosePopUp();
    core.ClosePopUp();  // none open: nothing happens
    EXPECT_EQ(closed, (std::vector<int>{1, 2}));
    EXPECT_EQ(core.CurrentPopUp(), nullptr);
}

TEST_F(LocalServices, PopUpsNeverPileUpUnseen) {
    CoreService& core = Umbrella::Core();
    int closed = 0;
    for (std::size_t i = 0; i < CoreService::kMaxOpen + 3; ++i) core.ShowPopUpInfo([&] { ++closed; }, "p");
    EXPECT_EQ(core.OpenPopUps(), CoreService::kMaxOpen);
    EXPECT_EQ(closed, 3) << "the oldest were closed, their actions ran";
    for (int i = 0; i < 100; ++i) core.ShowPopUpInfo(nullptr, "q");
    EXPECT_LE(core.PopUps().size(), CoreService::kHistoryCapacity);
    EXPECT_EQ(core.PopUpCount(), static_cast<long long>(CoreService::kMaxOpen + 3 + 100));
}

TEST_F(LocalServices, TheConnectionCheckFollowsTheDevicesNetwork) {
    CoreService& core = Umbrella::Core();
    int closed = 0;
    NetworkReachability::SetOverride(true);
    EXPECT_TRUE(core.CheckForConnectionToPlay([&] { ++closed; }));
    EXPECT_EQ(core.OpenPopUps(), 0u);
    NetworkReachability::SetOverride(false);
    EXPECT_FALSE(core.CheckForConnectionToPlay([&] { ++closed; }));
    EXPECT_EQ(closed, 0) << "the blocking pop-up waits for the player";
    core.ClosePopUp();
    EXPECT_EQ(closed, 1);
}

TEST_F(LocalServices, GameSettingsAreTheGamesTreeWithEverySection) {
    ProjectGameSettings* settings = ProjectServerInterface::GetGameSettings();
    ASSERT_NE(settings, nullptr);
    ProjectGameSettings replacement;
    replacement.gameplaySettings.startingBudget = 42;
    Umbrella::GameSettings().SetGameSettings(replacement);
    EXPECT_EQ(ProjectServerInterface::GetGameSettings()->gameplaySettings.startingBudget, 42);
}

TEST_F(LocalServices, MissingTextsShowTheirKeyAndTheRatingPromptComesOnce) {
    EXPECT_EQ(Umbrella::Localisation().GetLocalisedString("No.Such.Key"), "No.Such.Key");
    EXPECT_EQ(Umbrella::Server().GetPlayerID(), "local-player");
    Umbrella::Rating().TryShowRatingPopUp();
    Umbrella::Rating().TryShowRatingPopUp();
    EXPECT_EQ(Umbrella::Rating().Tries(), 2);
    EXPECT_TRUE(Umbrella::Rating().Prompted());
}

}  // namespace
