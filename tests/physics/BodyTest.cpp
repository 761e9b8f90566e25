#include <gtest/gtest.h>
#include "physics/PhysicsFixture.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace {
GameObject* Ball(PhysicsScene& s, glm::vec3 pos, float radius = 0.1f) {
    GameObject* go = s.scene.CreateGameObject("Ball");
    go->transform().SetPosition(pos);
    go->AddComponent<SphereCollider>()->SetRadius(radius);
    go->AddComponent<Rigidbody>();
    return go;
}
}  // namespace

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
    EXPECT_NEAR(ball->transform().position().y, 10 - 0.5f * 9.81f, 0.3f);
    EXPECT_NEAR(rb->velocity().y, -9.81f, 0.3f);
    rb->SetIsKinematic(true);
    ball->transform().SetPosition({1, 2, 3});
    s.Steps(5);
    EXPECT_EQ(ball->transform().position(), glm::vec3(1, 2, 3));
    rb->SetIsKinematic(false);
    rb->SetUseGravity(false);
    rb->SetVelocity({0, -2, 0});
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
    EXPECT_NEAR(glm::length(vn), 5 * 0.9f, 1e-3f);
    EXPECT_EQ(outside->GetComponent<Rigidbody>()->velocity(), glm::vec3(0));
}
