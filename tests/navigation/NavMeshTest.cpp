/*
 * Checks that walkable ground is baked from floors and obstacles, that paths bend round what
 * stands there, that agents follow them, and that a debug view can draw the edges. Tests of the
 * mesh alone call Bake and ApplyObstacleChanges by hand. Tests with agents or the view step the
 * driver instead, which updates the attached mesh as frames run, so they let a moment pass before
 * asking anything of it. A path's corner list leaves out the start and ends at the point reached,
 * so a straight way has a single corner.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include "navigation/NavigationFixture.h"
#include "platform/MeshRenderer.h"
#include "platform/Random.h"
#include "platform/input/Input.h"
#include "platform/navigation/NavMeshDebugView.h"

TEST(NavMesh, BakesTheFloorAndAnsweringPathsAroundWhatStandsOnIt) {
    NavScene s;
    s.Floor({0, 0, 0}, {12, 12});
    s.Walls({12, 12});
    // A wall across the middle with a gap on the right.
    s.Block("Middle", {-1.5f, 1, 0}, {9, 2, 0.5f});
    // The middle wall spans x from -6 to 3 and the floor ends at 6, so the only way across is the
    // 3 units on the right.
    s.nav.Bake();
    EXPECT_GT(s.nav.PolygonCount(), 0);
    // Four outer walls and the middle one; the floor is a surface and does not count.
    EXPECT_EQ(s.nav.ObstacleCount(), 5);

    std::vector<glm::vec3> corners;
    ASSERT_EQ(s.nav.CalculatePath({-3, 0, -3}, {-3, 0, 3}, corners), NavMeshPathStatus::Complete);
    ASSERT_GE(corners.size(), 3u) << "the way bends round the wall's end";
    EXPECT_NEAR(corners.back().x, -3.0f, 0.05f);
    EXPECT_NEAR(corners.back().z, 3.0f, 0.05f);
    // The straight distance is 6. Even a way touching the wall's end at (3, ±0.25) takes about 6.6
    // + 0.5 + 6.6 = 13.7, so a path under 12 would have cut through the wall.
    EXPECT_GT(NavScene::Length({-3, 0, -3}, corners), 12.0f);
    EXPECT_TRUE(std::any_of(corners.begin(), corners.end(), [](const glm::vec3& c) { return c.x > 3.3f; }))
        << "through the gap, an agent's radius past the wall's end";

    glm::vec3 hit;
    EXPECT_TRUE(s.nav.SamplePosition({0, 0.3f, -3}, 0.5f, &hit));
    EXPECT_NEAR(hit.y, 0.0f, 0.02f) << "the mesh lies on the floor";
    // Free ground starts at the wall's half depth of 0.25 plus the agent's radius, which is beyond
    // the reach of 0.5.
    EXPECT_FALSE(s.nav.SamplePosition({0, 0, 0}, 0.5f, &hit)) << "inside the wall";
    EXPECT_FALSE(s.nav.SamplePosition({-5.9f, 0, -3}, 0.3f, &hit)) << "an agent's radius from the walls stays free";
    EXPECT_FALSE(s.nav.SamplePosition({20, 0, 0}, 1.0f, &hit)) << "off the floor";
}

TEST(NavMesh, ObstaclesThatAppearOrGoReshapeTheMesh) {
    NavScene s;
    s.Floor({0, 0, 0}, {10, 10});
    // A floor-level slab and a beam overhead carve nothing.
    s.Block("Rug", {0, 0.05f, 0}, {3, 0.1f, 3});
    // The beam's underside is at 3.5 - 0.25 = 3.25, high enough to walk under, and the rug's top
    // is only 0.1 above the floor. Both carry an obstacle component, yet neither is counted.
    s.Block("Beam", {0, 3.5f, 0}, {10, 0.5f, 0.5f});
    s.nav.Bake();
    EXPECT_EQ(s.nav.ObstacleCount(), 0);
    std::vector<glm::vec3> corners;
    ASSERT_EQ(s.nav.CalculatePath({0, 0, -4}, {0, 0, 4}, corners), NavMeshPathStatus::Complete);
    EXPECT_EQ(corners.size(), 1u) << "straight across";

    // A building appears in the way (its look switched on): the way goes round it.
    GameObject* house = s.Block("House", {0, 0.7f, 0}, {4, 1.4f, 2});
    // No driver step runs in this test, so a block that was added or switched off reaches the mesh
    // only through this call.
    s.nav.ApplyObstacleChanges();
    ASSERT_EQ(s.nav.CalculatePath({0, 0, -4}, {0, 0, 4}, corners), NavMeshPathStatus::Complete);
    EXPECT_GE(corners.size(), 2u);
    // Straight across is 8. Round the house's corners at x = 2 and z = ±1 it is at least 3.6 + 2 +
    // 3.6 = 9.2.
    EXPECT_GT(NavScene::Length({0, 0, -4}, corners), 8.5f);

    house->SetActive(false);
    s.nav.ApplyObstacleChanges();
    ASSERT_EQ(s.nav.CalculatePath({0, 0, -4}, {0, 0, 4}, corners), NavMeshPathStatus::Complete);
    EXPECT_EQ(corners.size(), 1u) << "gone again";
}

TEST(NavMesh, ATurnedObstacleCarvesItsOwnFootprint) {
    NavScene s;
    s.Floor({0, 0, 0}, {14, 14});
    // A long thin wall turned 45°: from (-3,-3) to (3,3) on the floor.
    s.Block("Diagonal", {0, 1, 0}, {0.4f, 2, 8.5f}, 45);
    s.nav.Bake();
    glm::vec3 hit;
    EXPECT_FALSE(s.nav.SamplePosition({2, 0, 2}, 0.3f, &hit)) << "on the wall's line";
    EXPECT_FALSE(s.nav.SamplePosition({-2, 0, -2}, 0.3f, &hit));
    // The turned wall's bounding box reaches about 3.1 along both axes and would cover this point
    // too. It is free only if the carving follows the rotated shape.
    EXPECT_TRUE(s.nav.SamplePosition({2, 0, -2}, 0.3f, &hit)) << "across it is free";
    EXPECT_TRUE(s.nav.SamplePosition({-2, 0, 2}, 0.3f, &hit));
}

TEST(NavMesh, APathThroughADoorOnceItsGateIsGone) {
    NavScene s;
    // Two rooms side by side; the wall between them has a gap closed by a gate.
    s.Floor({0, 0, 0}, {10.5f, 10});
    // The first floor ends at x = 5.25, exactly where this one begins, so the mesh has to join
    // across the shared edge for any path to pass.
    s.Floor({10.5f, 0, 0}, {10.5f, 10});
    // WallA covers z from -5 to -1.5 and WallB from 0.5 to 5. The doorway of 2 units between them
    // is filled exactly by the gate centred at -0.5.
    s.Block("WallA", {5.25f, 1, -3.25f}, {0.5f, 2, 3.5f});
    s.Block("WallB", {5.25f, 1, 2.75f}, {0.5f, 2, 4.5f});
    GameObject* gate = s.Block("Gate", {5.25f, 1, -0.5f}, {0.35f, 2, 2});
    NavMeshAgent* bot = s.Agent("Bot", {1, 0, 0});
    s.Seconds(0.1f);

    std::vector<glm::vec3> corners;
    EXPECT_EQ(s.nav.CalculatePath({1, 0, 0}, {12, 0, 0}, corners), NavMeshPathStatus::Partial) << "shut";
    // A target behind the gate is still accepted: the agent follows the partial path as far as it
    // goes and keeps reporting Partial.
    ASSERT_TRUE(bot->SetDestination({12, 0, 0}));
    s.Seconds(4.0f);
    EXPECT_LT(bot->transform().position().x, 5.0f) << "waits at the gate";
    EXPECT_EQ(bot->pathStatus(), NavMeshPathStatus::Partial);

    gate->SetActive(false);  // the door is bought
    // These frames let the driver take the gate out of the mesh before the path is asked for
    // again.
    s.Seconds(0.2f);
    EXPECT_EQ(s.nav.CalculatePath({1, 0, 0}, {12, 0, 0}, corners), NavMeshPathStatus::Complete);
    ASSERT_FALSE(corners.empty());
    // The destination is set anew once the door is open, so the test does not depend on the agent
    // finding the new way by itself.
    ASSERT_TRUE(bot->SetDestination({12, 0, 0.1f}));
    s.Seconds(6.0f);
    EXPECT_LT(NavScene::Flat(bot->transform().position(), {12, 0, 0.1f}), 0.2f) << "through the door";
    EXPECT_FALSE(bot->hasPath()) << "arrived";
}

TEST(NavMeshAgent, WalksToItsDestinationAndKeepsTheAgentContract) {
    NavScene s;
    s.Floor({0, 0, 0}, {20, 20});
    NavMeshAgent* agent = s.Agent("Bot", {0, 0, 0}, 2.0f);
    // A fast turn lets the agent face its way well before the check one second later.
    agent->angularSpeed = 720;
    s.Seconds(0.1f);
    ASSERT_TRUE(agent->isOnNavMesh());
    ASSERT_TRUE(agent->SetDestination({4, 0, 3}));
    EXPECT_TRUE(agent->hasPath());
    // Offsets of 4 and 3 give a distance of 5 and a heading of (0.8, 0, 0.6). One second at speed
    // 2 leaves about 3; the tolerance covers the time spent speeding up.
    EXPECT_NEAR(agent->remainingDistance(), 5.0f, 0.15f);
    s.Seconds(1.0f);
    EXPECT_NEAR(agent->remainingDistance(), 3.0f, 0.3f);
    EXPECT_NEAR(glm::length(agent->velocity()), 2.0f, 0.05f);
    EXPECT_GT(glm::dot(agent->transform().forward(), glm::vec3(0.8f, 0, 0.6f)), 0.99f) << "faces where it walks";

    // Stopping holds the agent but keeps its path, so releasing it resumes the walk without a new
    // destination. Braking from speed 2 at the fixture's acceleration of 50 takes about 2² / (2 ×
    // 50) = 0.04 units.
    agent->SetIsStopped(true);
    const glm::vec3 held = agent->transform().position();
    s.Seconds(1.0f);
    EXPECT_LT(NavScene::Flat(agent->transform().position(), held), 0.2f) << "stops within its braking";
    EXPECT_TRUE(agent->hasPath()) << "keeps its way while stopped";
    agent->SetIsStopped(false);
    s.Seconds(3.0f);
    EXPECT_FALSE(agent->hasPath());
    EXPECT_LT(NavScene::Flat(agent->transform().position(), {4, 0, 3}), 0.15f);
    EXPECT_LT(glm::length(agent->velocity()), 0.5f);

    EXPECT_TRUE(agent->Warp({-1, 0, 0}));
    EXPECT_LT(glm::length(agent->transform().position() - glm::vec3(-1, 0, 0)), 0.02f);
    // A refused warp must leave the agent where it was, not carry it to the nearest edge of the
    // mesh.
    EXPECT_FALSE(agent->Warp({50, 0, 0})) << "no mesh there";
    EXPECT_LT(glm::length(agent->transform().position() - glm::vec3(-1, 0, 0)), 0.11f);

    // The stopping distance ends the walk short of the target.
    agent->stoppingDistance = 1.0f;
    ASSERT_TRUE(agent->SetDestination({-1, 0, 6}));
    s.Seconds(5.0f);
    EXPECT_FALSE(agent->hasPath());
    EXPECT_NEAR(NavScene::Flat(agent->transform().position(), {-1, 0, 6}), 1.0f, 0.15f);

    ASSERT_TRUE(agent->SetDestination({-1, 0, -8}));
    // Disabling takes the agent off the mesh: its path is dropped, new destinations are refused
    // and its position stays exactly the same until it is enabled again.
    agent->SetEnabled(false);
    EXPECT_FALSE(agent->hasPath()) << "switching off drops the path";
    EXPECT_FALSE(agent->SetDestination({5, 0, 5}));
    const glm::vec3 off = agent->transform().position();
    s.Seconds(1.0f);
    EXPECT_EQ(agent->transform().position(), off);
    agent->SetEnabled(true);
    EXPECT_TRUE(agent->SetDestination({5, 0, 5})) << "back on the mesh";
    EXPECT_FALSE(agent->SetDestination({50, 0, 50})) << "nothing of the mesh near the target";

    // A new speed reaches the crowd.
    agent->speed = 4.0f;
    // The agent is still under way to {5, 0, 5} here, so the refused far target did not cost it
    // the path it had.
    s.Seconds(0.5f);
    EXPECT_NEAR(glm::length(agent->velocity()), 4.0f, 0.1f);
}

TEST(NavMeshAgent, ACrowdNeverLeavesTheMesh) {
    NavScene s;
    s.Floor({0, 0, 0}, {10, 10});
    s.Walls({10, 10});
    s.Block("Pillar", {0, 1, 0}, {2, 2, 2});
    std::vector<NavMeshAgent*> agents;
    // Two rows of five, at z = -3.5 and 3.5, with x running from -4 to 4 in steps of 2; all start
    // clear of the pillar.
    for (int i = 0; i < 10; ++i)
        agents.push_back(s.Agent("Bot", {-4.0f + static_cast<float>(i % 5) * 2.0f, 0, i < 5 ? -3.5f : 3.5f}));
    s.Seconds(0.1f);
    // A fixed seed gives the same targets on each run, so a failure can be repeated.
    Random::InitState(7);
    for (int round = 0; round < 12; ++round) {
        for (NavMeshAgent* a : agents)
            // Half the targets lie outside the walls or inside the pillar.
            a->SetDestination({Random::Range(-8.0f, 8.0f), 0, Random::Range(-8.0f, 8.0f)});
        // Thirty frames make one second, so new targets often arrive while agents are still
        // walking.
        for (int frame = 0; frame < 30; ++frame) {
            s.driver.Step(1.0f / 30.0f);
            for (NavMeshAgent* a : agents) {
                const glm::vec3 p = a->transform().position();
                glm::vec3 hit;
                ASSERT_TRUE(s.nav.SamplePosition(p, 0.15f, &hit)) << "off the mesh at " << p.x << ", " << p.z;
                // The walls' inner faces are at 5 and the pillar's at 1. The limits of 4.65 and
                // 1.3 therefore test the clearance of an agent's centre, not merely that it is
                // outside the solid.
                ASSERT_LT(std::abs(p.x), 4.65f);
                ASSERT_LT(std::abs(p.z), 4.65f);
                ASSERT_FALSE(std::abs(p.x) < 1.3f && std::abs(p.z) < 1.3f) << "inside the pillar";
            }
        }
    }

    // A building appears right where agents stand: they are put back onto walkable ground.
    for (NavMeshAgent* a : agents) a->ResetPath();
    // The agents come to rest first, so the house really lands on the one whose position is read
    // next.
    s.Seconds(1.0f);
    s.Block("NewHouse", agents[0]->transform().position() + glm::vec3(0, 0.7f, 0), {1.5f, 1.4f, 1.5f});
    s.Seconds(1.0f);
    for (NavMeshAgent* a : agents) {
        glm::vec3 hit;
        EXPECT_TRUE(s.nav.SamplePosition(a->transform().position(), 0.15f, &hit));
    }
}

TEST(NavMeshDebugView, TheKeyShowsTheMeshEdgesAndHidesThemAgain) {
    NavScene s;
    s.Floor({0, 0, 0}, {8, 8});
    s.Block("Box", {0, 1, 0}, {2, 2, 2});
    auto* view = s.scene.CreateGameObject("View")->AddComponent<NavMeshDebugView>();
    s.Seconds(0.1f);
    auto* renderer = view->gameObject().GetComponent<MeshRenderer>();
    ASSERT_TRUE(renderer);
    EXPECT_FALSE(renderer->enabled());
    // An injected press is meant for one frame: it is set before the step that should see it, and
    // EndFrame closes that frame's input.
    Input::InjectKeyPress(Key::F4);
    s.driver.Step(1.0f / 30.0f);
    Input::EndFrame();
    EXPECT_TRUE(view->IsShown());
    EXPECT_TRUE(renderer->enabled());
    std::vector<glm::vec3> edges;
    s.nav.DebugEdges(edges);
    ASSERT_FALSE(edges.empty());
    EXPECT_EQ(renderer->sharedMesh->vertices.size(), edges.size() * 2) << "one ribbon of four corners per edge";
    // The box reaches 1 unit from its centre and the mesh stops short of it. The limit of 0.9
    // leaves room for the ribbons' width.
    for (const glm::vec3& v : renderer->sharedMesh->vertices)
        EXPECT_FALSE(std::abs(v.x) < 0.9f && std::abs(v.z) < 0.9f);
    s.driver.Step(1.0f / 30.0f);
    Input::EndFrame();
    Input::InjectKeyPress(Key::F4);
    s.driver.Step(1.0f / 30.0f);
    Input::EndFrame();
    EXPECT_FALSE(renderer->enabled());
}
