/*
 * Drops, pushes and piles rigid bodies in a small physics scene and checks where they end up and
 * how fast they move. A test places its objects, sets up their bodies and advances the world in
 * fixed steps, 50 to the second, before it reads transforms and velocities. Forces are checked
 * straight after the call, without a step in between. Most expectations allow a tolerance for the
 * stepwise integration, but the pile test demands exactly equal positions from two runs.
 */
#include <gtest/gtest.h>
#include "physics/PhysicsFixture.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace {
// The scene owns the returned object, so the pointer is good only as long as s lives.
GameObject* Ball(PhysicsScene& s, glm::vec3 pos, float radius = 0.1f) {
    GameObject* go = s.scene.CreateGameObject("Ball");
    go->transform().SetPosition(pos);
    go->AddComponent<SphereCollider>()->SetRadius(radius);
    go->AddComponent<Rigidbody>();
    return go;
}
}  // namespace

// At 60 m/s the ball moves 1.2 m per step while the floor is 0.05 m thick. From 3 m it goes to
// about 1.8, 0.6 and then -0.6, so positions taken once per step never touch the floor.
TEST(Rigidbody, FastDropWithContinuousCollisionStopsOnThinFloor) {
    for (bool ccd : {true, false}) {
        SCOPED_TRACE(ccd ? "continuous" : "discrete");
        PhysicsScene s;
        s.Box("Floor", {0, -0.025f, 0}, {10, 0.05f, 10});
        GameObject* ball = Ball(s, {0, 3, 0}, 0.05f);
        auto* rb = ball->GetComponent<Rigidbody>();
        rb->SetContinuousCollision(ccd);
        rb->SetVelocity({0, -60, 0});
        s.Steps(30);
        if (ccd) EXPECT_GT(ball->transform().position().y, -0.1f);
        else EXPECT_LT(ball->transform().position().y, -1.0f) << "without it the ball passes (shows the test bites)";
    }
}

TEST(Rigidbody, KinematicFollowsTransformAndDynamicWritesBack) {
    PhysicsScene s;
    GameObject* ball = Ball(s, {0, 10, 0});
    auto* rb = ball->GetComponent<Rigidbody>();
    s.Steps(50);  // one second of free fall
    // One second of fall covers 0.5 * 9.81, about 4.9 m, so the ball is near 5.1. The tolerance
    // takes up the error of the steps.
    EXPECT_NEAR(ball->transform().position().y, 10 - 0.5f * 9.81f, 0.3f);
    EXPECT_NEAR(rb->velocity().y, -9.81f, 0.3f);
    rb->SetIsKinematic(true);
    // While the body is kinematic the transform leads, and neither gravity nor the old falling
    // speed may move it.
    ball->transform().SetPosition({1, 2, 3});
    s.Steps(5);
    EXPECT_EQ(ball->transform().position(), glm::vec3(1, 2, 3));
    rb->SetIsKinematic(false);
    rb->SetUseGravity(false);
    rb->SetVelocity({0, -2, 0});
    // Without gravity the ball sinks at a steady 2 m/s for one second, from the y of 2 set while
    // kinematic to 0. This also shows that the body took over that position.
    s.Steps(50);
    EXPECT_NEAR(ball->transform().position().y, 0.0f, 0.05f);
}

TEST(Rigidbody, ExplosionPushesAwayAndFadesWithDistance) {
    PhysicsScene s;
    s.world.SetGravity({0, 0, 0});
    GameObject* nearBall = Ball(s, {1, 0, 0});
    GameObject* farBall = Ball(s, {0, 0, 4});
    GameObject* outside = Ball(s, {-20, 0, 0});
    for (GameObject* b : {nearBall, farBall, outside})
        b->GetComponent<Rigidbody>()->AddExplosionForce(5, {0, 0, 0}, 10, 1, ForceMode::VelocityChange);
    const glm::vec3 vn = nearBall->GetComponent<Rigidbody>()->velocity();
    const glm::vec3 vf = farBall->GetComponent<Rigidbody>()->velocity();
    EXPECT_GT(vn.x, 0);
    EXPECT_GT(vn.y, 0) << "upwards modifier lifts";
    EXPECT_GT(vf.z, 0);
    EXPECT_GT(glm::length(vn), glm::length(vf));
    // The strength falls off in a straight line with the distance to the centre: 5 * (1 - 1/10) =
    // 4.5 at 1 m. The upwards modifier turns the push but does not change its size. The ball at 20
    // m lies outside the radius of 10 and gets nothing.
    EXPECT_NEAR(glm::length(vn), 5 * 0.9f, 1e-3f);
    EXPECT_EQ(outside->GetComponent<Rigidbody>()->velocity(), glm::vec3(0));
}

TEST(Rigidbody, SamePileSameResultWhereverTheObjectsLiveInMemory) {
    auto run = [](int padding) {
        // Leaves freed holes in the heap in a different order for each run, so objects made later
        // land at addresses in a different order (the address sanitizer's quarantine defeats this,
        // so the check has teeth in builds without it).
        std::vector<std::unique_ptr<char[]>> spacers;
        {
            std::vector<std::unique_ptr<char[]>> holes;
            for (int size = 32; size <= 1024; size += 16)
                for (int k = 0; k < 12; ++k) holes.emplace_back(new char[static_cast<std::size_t>(size)]);
            for (std::size_t i = 0; i < holes.size(); ++i) {
                // There are 63 sizes times 12, or 756 holes. 7919 shares no factor with 756, so j
                // reaches each hole exactly once, in a scattered order. With padding 0 they are
                // freed in the order they were made.
                const std::size_t j = padding ? (i * 7919 + static_cast<std::size_t>(padding)) % holes.size() : i;
                holes[j].reset();
                if (i % 3 == 0) spacers.emplace_back(new char[48]);
            }
        }
        PhysicsScene s;
        s.Box("Floor", {0, -0.5f, 0}, {10, 1, 10});
        std::vector<GameObject*> coins;
        for (int i = 0; i < 30; ++i) {
            // Blocks of 16 to 215 bytes between the coins shift their addresses, by amounts that
            // differ with the padding. The spacers stay allocated until the run ends.
            spacers.emplace_back(new char[static_cast<std::size_t>(16 + (i * 37 + padding) % 200)]);
            // The small offsets repeat every 5 and every 3 coins, so the pile is uneven and its
            // contacts tip and push the coins.
            GameObject* c = s.Box("Coin",
                                  {0.05f * static_cast<float>(i % 5), 0.5f + 0.25f * static_cast<float>(i),
                                   0.03f * static_cast<float>(i % 3)},
                                  {0.3f, 0.1f, 0.3f});
            c->AddComponent<Rigidbody>();
            coins.push_back(c);
        }
        s.Steps(120);
        std::vector<glm::vec3> out;
        for (GameObject* c : coins) out.push_back(c->transform().position());
        return out;
    };
    const auto a = run(0);
    const auto b = run(57);
    ASSERT_EQ(a.size(), b.size());
    // The comparison is exact on purpose: handling contacts in another order would change the
    // rounding and then the positions.
    for (std::size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i], b[i]) << "coin " << i;
}

TEST(Rigidbody, PushOffCentreTurnsAsWellAsMoves) {
    PhysicsScene s;
    s.world.SetGravity({0, 0, 0});
    GameObject* ball = Ball(s, {0, 0, 0});
    auto* rb = ball->GetComponent<Rigidbody>();
    rb->AddForceAtPosition({0, 0, 1}, {1, 0, 0}, ForceMode::Impulse);
    EXPECT_NEAR(rb->velocity().z, 1.0f, 1e-5f);
    // The turn is position cross force: (1,0,0) x (0,0,1) = (0,-1,0).
    EXPECT_LT(rb->angularVelocity().y, 0.0f) << "a push on the right side's back turns it about -Y";
    // This push goes through the centre and only adds another 1 m/s to the straight motion.
    rb->AddForceAtPosition({0, 0, 1}, {0, 0, 0}, ForceMode::Impulse);
    EXPECT_NEAR(rb->velocity().z, 2.0f, 1e-5f);
}
