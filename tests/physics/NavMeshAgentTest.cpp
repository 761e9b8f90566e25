/*
 * Drives a NavMeshAgent through a headless scene and checks how far along its path it stands after
 * given stretches of game time. The first test relies on the straight line used when no pathfinder
 * is installed, and the second installs one that bends the path or refuses the target. The
 * pathfinder is static state, so a test that sets one must reset it before the next test runs.
 */
#include <gtest/gtest.h>
#include "physics/PhysicsFixture.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshAgent.h"

TEST(NavMeshAgent, WalksTheStraightFallbackAndStopsAtTheEnd) {
    PhysicsScene s;
    GameObject* bot = s.scene.CreateGameObject("Bot");
    auto* agent = bot->AddComponent<NavMeshAgent>();
    agent->speed = 2;
    ASSERT_TRUE(agent->SetDestination({4, 0, 3}));
    // The path is the hypotenuse of a 3-4-5 triangle. At speed 2, one second leaves 3 of the 5
    // units.
    EXPECT_FLOAT_EQ(agent->remainingDistance(), 5.0f);
    s.driver.RunFor(1.0f);
    EXPECT_NEAR(agent->remainingDistance(), 3.0f, 0.1f);
    EXPECT_NEAR(glm::length(agent->velocity()), 2.0f, 1e-3f);
    EXPECT_GT(glm::dot(bot->transform().forward(), glm::vec3(0.8f, 0, 0.6f)), 0.99f) << "faces where it walks";
    agent->SetIsStopped(true);
    s.driver.RunFor(1.0f);
    EXPECT_NEAR(agent->remainingDistance(), 3.0f, 0.1f);
    agent->SetIsStopped(false);
    // The 3 units left take 1.5 s at speed 2, so 2 s is enough to arrive and drop the path.
    s.driver.RunFor(2.0f);
    EXPECT_FALSE(agent->hasPath());
    EXPECT_NEAR(glm::length(bot->transform().position() - glm::vec3(4, 0, 3)), 0.0f, 1e-4f);
    agent->Warp({-1, 0, 0});
    EXPECT_EQ(bot->transform().position(), glm::vec3(-1, 0, 0));

    ASSERT_TRUE(agent->SetDestination({-1, 0, 10}));
    agent->SetEnabled(false);
    EXPECT_FALSE(agent->hasPath()) << "switching off drops the path";
    EXPECT_FALSE(agent->SetDestination({5, 0, 5}));
    s.driver.RunFor(1.0f);
    EXPECT_EQ(bot->transform().position(), glm::vec3(-1, 0, 0));
}

TEST(NavMeshAgent, FollowsTheInstalledPathfinderAndRefusesUnreachable) {
    PhysicsScene s;
    NavMesh::SetPathfinder([](const glm::vec3&, const glm::vec3& to, std::vector<glm::vec3>& corners) {
        if (to.x > 100) return false;
        corners = {{0, 0, 2}, to};
        return true;
    });
    GameObject* bot = s.scene.CreateGameObject("Bot");
    auto* agent = bot->AddComponent<NavMeshAgent>();
    EXPECT_FALSE(agent->SetDestination({200, 0, 0}));
    EXPECT_FALSE(agent->hasPath());
    ASSERT_TRUE(agent->SetDestination({2, 0, 2}));
    // The corner at (0, 0, 2) makes two legs of 2 units each; a straight line would measure about
    // 2.83.
    EXPECT_FLOAT_EQ(agent->remainingDistance(), 4.0f);
    s.driver.RunFor(3.0f);
    EXPECT_NEAR(glm::length(bot->transform().position() - glm::vec3(2, 0, 2)), 0.0f, 1e-4f);
    NavMesh::ResetPathfinder();
}
