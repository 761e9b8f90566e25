// Walking: camera-relative direction, start and stop, the turn, speed levels, and the follow rig.
#include <gtest/gtest.h>
#include "PlayerFixture.h"
#include "platform/Animator.h"
#include "platform/physics/BoxCollider.h"
#include "player/CameraAxisMove.h"
#include "player/JointStackColumn.h"
#include "player/IStackable.h"
#include "player/SetRandomAngle.h"

namespace {

// Ground for the walk. The box is 1 high and centred at y = -0.5, so its top lies at exactly 0,
// where the player stands.
struct Floor {
    explicit Floor(Scene& scene) {
        GameObject* go = scene.CreateGameObject("Floor");
        go->transform().SetPosition({0, -0.5f, 0});
        go->AddComponent<BoxCollider>()->SetSize({200, 1, 200});
    }
};

// Joystick up means away from the camera, whichever way it faces. At heading 90 the camera looks
// along +x, so up walks to (1, 0, 0). The floor is flat, so just the heading may count.
TEST(MoveCCModule, JoystickUpWalksWhereTheCameraLooks) {
    struct Case {
        float heading;
        glm::vec3 expected;
    };
    for (const Case c : {Case{0, {0, 0, 1}}, Case{90, {1, 0, 0}}, Case{-90, {-1, 0, 0}}, Case{180, {0, 0, -1}}}) {
        PlayerWorld w;
        Floor floor(w.scene);
        // The 45 degrees of downward tilt must not leak into the walk, or the character would be
        // pushed into the floor and lose speed.
        w.camera->transform().SetEulerAngles({45, c.heading, 0});
        const glm::vec3 start = w.player->transform().position();
        w.joystick->InjectDirection({0, 1});
        w.Seconds(1.0f);
        w.joystick->InjectRelease();
        glm::vec3 moved = w.player->transform().position() - start;
        moved.y = 0;
        // Checked before normalising, since the direction of a walk of almost no length would mean
        // nothing. At 5 units a second, 3 leaves room for getting up to speed.
        ASSERT_GT(glm::length(moved), 3.0f) << c.heading;
        // A dot product of 0.999 allows under 3 degrees of error. The facing below may be off by
        // about 11, as the turn is eased.
        EXPECT_GT(glm::dot(glm::normalize(moved), c.expected), 0.999f) << "camera heading " << c.heading;
        // The character has turned to face its walk.
        EXPECT_GT(glm::dot(w.player->transform().forward(), c.expected), 0.98f) << c.heading;
    }
}

TEST(MoveCCModule, StartAndStopDriveTheLookAnimation) {
    PlayerWorld w;
    Floor floor(w.scene);
    Animator* animator = w.player->defaultVisualModule.animator.Get();
    w.joystick->InjectDirection({1, 0});
    w.Frames(5);
    EXPECT_TRUE(w.player->IsMove());
    EXPECT_TRUE(animator->GetBool("walk"));
    // The animator is given twice the walking speed: 2 x 5 = 10 at level 0. The tolerance allows
    // for the measured speed not being exact.
    EXPECT_NEAR(animator->GetFloat("speed"), 2.0f * 5.0f, 0.3f);
    w.joystick->InjectRelease();
    w.Frames(1);
    EXPECT_FALSE(w.player->IsMove());
    EXPECT_FALSE(animator->GetBool("walk"));
    // The position is taken one frame after the release and must then hold for ten frames, so
    // there is no sliding after a stop.
    const glm::vec3 stopped = w.player->transform().position();
    w.Frames(10);
    EXPECT_NEAR(glm::distance(stopped, w.player->transform().position()), 0.0f, 1e-3f);
}

TEST(MoveCCModule, HidingTheJoystickStopsTheWalk) {
    PlayerWorld w;
    w.joystick->InjectDirection({0, 1});
    w.Frames(3);
    ASSERT_TRUE(w.player->IsMove());
    // A hidden joystick gets no release from the finger, so hiding must count as one. The check
    // follows without a frame between, so the stop takes place within the call.
    w.joystick->SetActive(false);
    EXPECT_FALSE(w.player->IsMove());
}

TEST(MoveCCModule, SpeedLevelsApplyAtOnce) {
    PlayerWorld w;
    MoveCCModule* move = w.move();
    EXPECT_FLOAT_EQ(move->speed, 5.0f);
    EXPECT_FLOAT_EQ(move->rotateTime, 0.1f);
    // No frame runs between the upgrade and the checks: the new values are in place when the call
    // returns, also in the middle of a walk.
    move->Upgrade(*w.player);
    EXPECT_EQ(move->CurrentLevel(), 1);
    // Level 1 walks faster and turns quicker.
    EXPECT_GT(move->speed, 5.0f);
    EXPECT_LT(move->rotateTime, 0.1f);
    // A free level (a rewarded video) takes effect at once as well.
    const float before = move->speed;
    move->FreeUpgrade();
    EXPECT_EQ(move->CurrentLevel(), 2);
    EXPECT_GT(move->speed, before);
}

TEST(CameraAxisMove, FollowsOnlyTheChosenAxes) {
    PlayerWorld w(false);
    GameObject* target = w.scene.CreateGameObject("Target");
    target->transform().SetPosition({1, 1, 1});
    GameObject* rig = w.scene.CreateGameObject("Rig");
    // Switched off while it is set up, so that the target and the axes are already in place when
    // the component starts and takes its distance to the target.
    rig->SetActive(false);
    rig->transform().SetPosition({0, 10, -5});
    auto* follow = rig->AddComponent<CameraAxisMove>();
    follow->Target = &target->transform();
    follow->cameraConstrains = CameraConstrains{true, false, false};
    rig->SetActive(true);
    // The rig starts 1 behind the target on x, at 0 against 1. The target moves to 4, so the rig
    // goes to 3, while y and z keep their 10 and -5 although the target moved on those axes too.
    target->transform().SetPosition({4, 3, 6});
    w.Frames(2);
    EXPECT_NEAR(glm::distance(rig->transform().position(), glm::vec3(3, 10, -5)), 0.0f, 1e-4f);
    follow->StopMoveCamera();
    w.Frames(1);
    // Still following, the rig would go to x = 8. It has to stay at 3.
    target->transform().SetPosition({9, 3, 6});
    w.Frames(2);
    EXPECT_NEAR(rig->transform().position().x, 3.0f, 1e-4f);
}

TEST(SetRandomAngle, OnlyTheHeadingChangesToAWholeDegree) {
    PlayerWorld w(false);
    GameObject* go = w.scene.CreateGameObject("Tree");
    // Inactive until the tilt is set, because the random heading is chosen when the object comes
    // alive and has to keep the tilt it finds there.
    go->SetActive(false);
    go->transform().SetEulerAngles({10, 0, 0});
    go->AddComponent<SetRandomAngle>();
    go->SetActive(true);
    const glm::vec3 e = go->transform().eulerAngles();
    EXPECT_NEAR(e.x, 10.0f, 1e-3f);
    EXPECT_NEAR(e.y, std::round(e.y), 1e-3f);
}

}  // namespace

namespace {

// How far the top item of the fullest column leans from straight above its base, in degrees.
float Lean(PlayerWorld& w) {
    JointStackColumn* column = nullptr;
    for (JointStackColumn* c : w.stack()->Columns)
        if (!column || c->ItemsCount() > column->ItemsCount()) column = c;
    if (!column || column->Items.empty()) return 0.0f;
    const glm::vec3 base = column->BaseSlot()->position->position();
    // Uses the count of items on show, as a column may count more units than it has items. The
    // column is known not to be empty here, so the index starts at 0 or above.
    const glm::vec3 top =
        column->Items[static_cast<std::size_t>(column->VisibleItemsCount() - 1)]->GetTransform().position();
    const glm::vec3 d = top - base;
    return glm::degrees(std::atan2(glm::length(glm::vec2(d.x, d.z)), d.y));
}

TEST(CarriedPile, LeansWhileTheCarrierStartsAndStopsThenStandsUpright) {
    PlayerWorld w;
    Floor floor(w.scene);
    // Ten coins make a pile tall enough for its lean to be measured. The wait after it lets them
    // land, as items still in the air would spoil the resting value.
    for (int i = 0; i < 10; ++i) w.player->AddResource(w.Bitcoin(), StackType::Main, nullptr);
    w.Seconds(1.5f);
    const float atRest = Lean(w);
    // Keeps the largest lean over both the start and the stop, since the frame in which the pile
    // bends most is not fixed.
    float most = 0;
    w.joystick->InjectDirection({0, 1});
    for (int f = 0; f < 30; ++f) {
        w.Frames(1);
        most = std::max(most, Lean(w));
    }
    w.joystick->InjectRelease();
    for (int f = 0; f < 20; ++f) {
        w.Frames(1);
        most = std::max(most, Lean(w));
    }
    // Writes the measured lean into the test report, so a change in the feel of the pile can be
    // seen even while the limits still hold.
    RecordProperty("mostLeanDegrees", std::to_string(most));
    EXPECT_LT(atRest, 1.0f);
    EXPECT_GT(most, 2.0f);
    // The swing needs time to die down. After 4 s the pile has to be as upright as it was at rest.
    w.Seconds(4.0f);
    EXPECT_LT(Lean(w), 1.0f);
}

}  // namespace

namespace {

TEST(MoveCCModule, AFingerAlreadyDownAtStartWalksAtOnce) {
    PlayerWorld w(false);
    // Pressed before the player was handed the joystick (during the start-up frames).
    w.joystick->InjectDirection({0, 1});
    // The player takes over a joystick that is already held, so it cannot count on seeing the
    // moment of the press.
    w.player->Init(w.joystick, {w.room});
    w.Load();
    const glm::vec3 start = w.player->transform().position();
    w.joystick->InjectDirection({0, 1});
    w.Seconds(0.5f);
    EXPECT_TRUE(w.player->IsMove());
    // Half a second at 5 units a second is 2.5 at most, so more than 1 shows that the walk began
    // early on.
    EXPECT_GT(glm::distance(start, w.player->transform().position()), 1.0f);
}

}  // namespace
