/*
 * Swings a bob on a sprung hinge by sliding the post below it, and checks the hinge's angle and
 * the bob's place. The shared scene moves the post in a hook in each fixed step, so tests steer it
 * through speed alone. One test holds both solvers to the same limits, and the other fixes the
 * sign of the angle.
 */
#include <gtest/gtest.h>
#include <cmath>
#include "physics/PhysicsFixture.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/Rigidbody.h"

namespace {
// A kinematic post with a 1 kg bob on a sprung hinge above it; the post slides and stops.
struct Pendulum : PhysicsScene {
    GameObject* post = scene.CreateGameObject("Post");
    GameObject* bob = scene.CreateGameObject("Bob");
    HingeJoint* hinge = nullptr;
    float speed = 0;
    explicit Pendulum(HingeSolver solver) {
        // A kinematic post follows its transform, and the swinging bob cannot push it back.
        post->AddComponent<Rigidbody>()->SetIsKinematic(true);
        bob->transform().SetPosition({0, 1, 0});
        bob->AddComponent<Rigidbody>()->SetMass(1);
        hinge = post->AddComponent<HingeJoint>();
        hinge->SetSolver(solver);
        // The bob needs its Rigidbody before this line, as the hinge connects to that body.
        hinge->SetConnectedBody(bob->GetComponent<Rigidbody>());
        // The anchor is halfway between the post at 0 and the bob at 1.
        hinge->SetAnchor({0, 0.5f, 0});
        hinge->SetAxis({0, 0, 1});
        hinge->SetUseLimits(true);
        hinge->SetLimits({-30, 30});
        hinge->SetUseSpring(true);
        hinge->SetSpring({60, 4, 0});
        // At speed 4 the post slides 0.08 m per step. Speed is read at each step, so setting it to
        // 0 stops the post abruptly.
        driver.AddFixedHook([this](float dt) { post->transform().Translate({speed * dt, 0, 0}); }, -10);
    }
};
}  // namespace

TEST(HingeJoint, SprungHingeSwingsWithinLimitsAndReturnsStraightWithEitherSolver) {
    for (HingeSolver solver : {HingeSolver::SpringChain, HingeSolver::Constraint}) {
        SCOPED_TRACE(solver == HingeSolver::SpringChain ? "spring chain" : "constraint");
        Pendulum p(solver);
        // The bob stands above its hinge, where gravity would tip it over, so this also checks
        // that the spring holds it upright.
        p.Steps(10);
        EXPECT_NEAR(p.hinge->angle(), 0.0f, 0.5f);
        p.speed = 4;
        float peak = 0;
        for (int i = 0; i < 25; ++i) {
            p.Steps(1);
            // The absolute value is taken because starting and stopping swing the bob opposite
            // ways.
            peak = std::max(peak, std::fabs(p.hinge->angle()));
        }
        p.speed = 0;
        for (int i = 0; i < 150; ++i) {
            p.Steps(1);
            peak = std::max(peak, std::fabs(p.hinge->angle()));
        }
        EXPECT_GT(peak, 5.0f) << "the start and stop swing it";
        // The limit is 30 degrees, with one degree for the solver to overshoot.
        EXPECT_LT(peak, 30.0f + 1.0f);
        EXPECT_NEAR(p.hinge->angle(), 0.0f, 0.5f) << "springs back";
        // The post has moved about 2 m by now, so the bob is measured relative to it.
        const glm::vec3 off = p.bob->transform().position() - p.post->transform().position();
        EXPECT_NEAR(off.x, 0.0f, 0.02f);
        EXPECT_NEAR(off.y, 1.0f, 0.02f) << "the hinge holds the bob in place";
    }
}

TEST(HingeJoint, BendsTowardsTheLagWhenTheBaseAccelerates) {
    // Sliding +X leaves the bob behind: the hinge bends about +Z the positive way.
    Pendulum p(HingeSolver::SpringChain);
    p.Steps(2);
    p.speed = 4;
    // Three steps are enough for the lag to show, before the spring can pull the bob back. A
    // positive turn about +Z carries the top towards -X, so the angle is positive while the x
    // offset is negative.
    p.Steps(3);
    EXPECT_GT(p.hinge->angle(), 1.0f);
    EXPECT_LT(p.bob->transform().position().x - p.post->transform().position().x, 0.0f);
}
