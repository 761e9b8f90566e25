/*
 * Walks a capsule-shaped character over a floor, against walls and through a trigger zone, and
 * checks where it ends up. The shared scene moves it from a hook that runs in each fixed step, so
 * a test only sets the speed, advances the steps and reads the position. 50 steps are one second,
 * which turns speeds into expected distances.
 */
#include <gtest/gtest.h>
#include "physics/PhysicsFixture.h"
#include "platform/physics/CharacterController.h"

namespace {
struct Walker : PhysicsScene {
    GameObject* body = scene.CreateGameObject("Player");
    CharacterController* cc = body->AddComponent<CharacterController>();
    Walker() {
        Box("Floor", {0, -0.5f, 0}, {40, 1, 40});
        // With height 2 and centre at 1 the bottom of the capsule lies at the transform's own y.
        // The floor's top is at 0, so y = 0 means standing on it; the start at 0.5 makes it fall
        // first.
        cc->SetRadius(0.5f);
        cc->SetHeight(2);
        cc->SetCenter({0, 1, 0});
        body->transform().SetPosition({0, 0.5f, 0});
        // The hook holds this and reads speed at each step, so a test can change it between calls
        // of Steps. The walker must stay where it was built.
        driver.AddFixedHook(
            [this](float) {
                if (walking) cc->SimpleMove(speed);
            },
            10);
    }
    bool walking = true;
    glm::vec3 speed{0.0f};
};
}  // namespace

TEST(CharacterController, FallsToFloorAndStaysGrounded) {
    Walker w;
    w.Steps(60);
    EXPECT_TRUE(w.cc->isGrounded());
    EXPECT_NEAR(w.body->transform().position().y, 0.0f, 0.02f);
    w.speed = {3, 0, 0};
    // One second at 3 m/s.
    w.Steps(50);
    EXPECT_NEAR(w.body->transform().position().x, 3.0f, 0.05f);
    EXPECT_NEAR(w.body->transform().position().y, 0.0f, 0.02f);
    EXPECT_NEAR(w.cc->velocity().x, 3.0f, 0.05f);
}

TEST(CharacterController, ThinWallStopsEvenTheFastestWalk) {
    // At 20 m/s a step covers 0.4 m and at 35 m/s 0.7 m, several times the wall's 0.1 m. The
    // diagonal case presses into a corner of two walls.
    struct Case {
        float speed;
        glm::vec3 dir;
    };
    for (const Case c :
         {Case{20, {1, 0, 0}}, Case{20, {0, 0, -1}}, Case{35, {1, 0, 0}}, Case{20, {0.7071f, 0, 0.7071f}}}) {
        SCOPED_TRACE(c.speed);
        Walker w;
        // 0.1 m thick walls two metres away on every side.
        w.Box("WallX", {2, 1, 0}, {0.1f, 2, 10});
        w.Box("WallZ", {0, 1, -2}, {10, 2, 0.1f});
        w.Box("WallZ2", {0, 1, 2}, {10, 2, 0.1f});
        w.speed = c.dir * c.speed;
        w.Steps(100);
        const glm::vec3 p = w.body->transform().position();
        // The wall's centre at 2, less half its thickness and the capsule's radius, gives 1.45,
        // with 0.01 to spare.
        EXPECT_LT(p.x, 2 - 0.05f - 0.5f + 0.01f);
        EXPECT_GT(p.z, -2 + 0.05f + 0.5f - 0.01f);
        EXPECT_LT(p.z, 2 - 0.05f - 0.5f + 0.01f);
        EXPECT_NEAR(p.y, 0.0f, 0.02f) << "walls do not lift or sink it";
    }
}

TEST(CharacterController, SlidesAlongWallInsteadOfStopping) {
    Walker w;
    w.Box("Wall", {1.0f, 1, 0}, {0.1f, 2, 40});
    w.speed = glm::vec3(0.7071f, 0, 0.7071f) * 5.0f;
    w.Steps(50);
    const glm::vec3 p = w.body->transform().position();
    EXPECT_LT(p.x, 1 - 0.05f - 0.5f + 0.01f);
    // The wall takes only the x part of the motion; the z part, 5 * 0.7071 or about 3.54 m in one
    // second, must be kept.
    EXPECT_NEAR(p.z, 5 * 0.7071f, 0.1f);
}

TEST(CharacterController, WalkingCapsuleEntersAndLeavesZones) {
    Walker w;
    w.body->tag = "Player";
    struct Pad : Component {
        int enters = 0, exits = 0;
        // CompareTag adds 0 or 1, so only contacts with the player are counted.
        void OnTriggerEnter(Collider& other) override { enters += other.gameObject().CompareTag("Player"); }
        void OnTriggerExit(Collider& other) override { exits += other.gameObject().CompareTag("Player"); }
    };
    GameObject* padObject = w.Box("Pad", {3, 0.05f, 0}, {1, 0.1f, 1}, true);
    auto* pad = padObject->AddComponent<Pad>();
    w.speed = {2, 0, 0};
    w.Steps(75);  // on the pad after about 1.25 s
    EXPECT_EQ(pad->enters, 1);
    EXPECT_EQ(pad->exits, 0);
    // After 75 steps the walker is at x = 3, the middle of the pad. After 150 it is at 6, well
    // past the pad's edge at 3.5 plus the radius of 0.5.
    w.Steps(75);
    EXPECT_EQ(pad->exits, 1);
    EXPECT_NEAR(w.body->transform().position().y, 0.0f, 0.02f) << "a zone is not a floor";
}
