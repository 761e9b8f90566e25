/*
 * Checks an on-screen joystick whose finger, key and script inputs feed one direction and one held
 * state. The fixture places the ring at {100, 100} with radius 50 and logs the events, so tests
 * can compare both the direction and the order of what was heard. Start is raised when the first
 * source takes hold, and end when the last one lets go or the joystick is hidden.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/input/FixedJoystick.h"

namespace {

struct DragCase {
    glm::vec2 pixel;
    glm::vec2 expected;
};

class JoystickTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject* go = scene.CreateGameObject("Joystick");
        joystick = go->AddComponent<FixedJoystick>();
        joystick->centre = {100, 100};
        joystick->radius = 50;
        joystick->OnFirstTouch += [this] { log.push_back("first"); };
        joystick->OnStartMove += [this] { log.push_back("start"); };
        joystick->OnEndMove += [this] {
            // The input is already zero when the release is heard.
            log.push_back(joystick->Direction() == glm::vec2(0.0f) ? "end(zero)" : "end(nonzero)");
        };
    }
    std::vector<std::string> log;  // outlives the scene, whose teardown still releases
    Scene scene;
    FixedJoystick* joystick = nullptr;
};

}  // namespace

TEST(FixedJoystickDrag, DirectionFromDragIsClampedAndUpIsPositive) {
    const DragCase cases[] = {
        {{100, 100}, {0, 0}},      // centre
        {{150, 100}, {1, 0}},      // right edge
        {{100, 50}, {0, 1}},       // up on screen is +y
        {{100, 125}, {0, -0.5f}},  // half way down
        {{300, 100}, {1, 0}},      // beyond the ring clamps to length 1
        {{200, 0}, {0.70710678f, 0.70710678f}},
    };
    for (const auto& c : cases) {
        // The offset from the centre is divided by the radius and y is flipped: {100, 125} is 25
        // pixels below, so y is -0.5. {200, 0} is 100 right and 100 up, about 141 pixels long, so
        // it is cut to length 1, or 0.707 on each axis.
        const glm::vec2 d = FixedJoystick::DirectionFromDrag({100, 100}, c.pixel, 50);
        EXPECT_NEAR(d.x, c.expected.x, 1e-5f) << c.pixel.x << "," << c.pixel.y;
        EXPECT_NEAR(d.y, c.expected.y, 1e-5f) << c.pixel.x << "," << c.pixel.y;
        // The small allowance covers float rounding when a long drag is scaled back to length 1.
        EXPECT_LE(glm::length(d), 1.0f + 1e-6f);
    }
    // Five pixels of 50 is a length of 0.1, below the dead zone of 0.2.
    EXPECT_EQ(FixedJoystick::DirectionFromDrag({100, 100}, {105, 100}, 50, 0.2f), glm::vec2(0.0f)) << "dead zone";
}

TEST_F(JoystickTest, FirstTouchComesOnceBeforeStart) {
    EXPECT_TRUE(joystick->PointerDown({150, 100}));
    EXPECT_EQ(joystick->Direction(), glm::vec2(1, 0));
    joystick->PointerMove({100, 50});
    EXPECT_EQ(joystick->Direction(), glm::vec2(0, 1));
    joystick->PointerUp();
    // A press exactly on the centre gives a zero direction but still counts as a hold, so start
    // and end are logged again, without a second "first".
    joystick->PointerDown({100, 100});
    joystick->PointerUp();
    EXPECT_EQ(log, (std::vector<std::string>{"first", "start", "end(zero)", "start", "end(zero)"}));
}

TEST_F(JoystickTest, HidingWhileHeldReleasesLikeALiftedFinger) {
    joystick->PointerDown({150, 100});
    joystick->SetActive(false);
    EXPECT_FALSE(joystick->gameObject().activeSelf());
    EXPECT_FALSE(joystick->IsHeld());
    EXPECT_EQ(log, (std::vector<std::string>{"first", "start", "end(zero)"}));
    EXPECT_FALSE(joystick->PointerDown({150, 100})) << "a hidden joystick takes no finger";
    // Keys and scripts are refused as well while hidden, so the direction stays zero.
    joystick->SetKeyAxis({1, 0});
    joystick->InjectDirection({1, 0});
    EXPECT_EQ(joystick->Direction(), glm::vec2(0.0f));
    joystick->SetActive(true);
    EXPECT_TRUE(joystick->PointerDown({150, 100}));
    EXPECT_EQ(log.back(), "start");
}

TEST_F(JoystickTest, HidingAParentReleasesToo) {
    GameObject* canvas = scene.CreateGameObject("Canvas");
    // Only the parent is switched off below, so the release has to reach the joystick through the
    // hierarchy and not through its own SetActive.
    joystick->transform().SetParent(&canvas->transform());
    joystick->InjectDirection({0, 1});
    canvas->SetActive(false);
    EXPECT_EQ(log.back(), "end(zero)");
    EXPECT_FALSE(joystick->IsHeld());
}

TEST_F(JoystickTest, KeysAndScriptsAreSecondSources) {
    joystick->SetKeyAxis({1, 1});
    // The raw axis {1, 1} is about 1.41 long and is scaled back to 1.
    EXPECT_NEAR(glm::length(joystick->Direction()), 1.0f, 1e-5f) << "diagonal keys are not faster";
    joystick->InjectDirection({0, -3});
    EXPECT_EQ(joystick->Direction(), glm::vec2(0, -1)) << "scripts win over keys, clamped";
    // Lets go of the script's hold alone; the keys set earlier still hold the joystick until their
    // axis returns to zero.
    joystick->InjectRelease();
    EXPECT_TRUE(joystick->IsHeld()) << "keys still held";
    joystick->SetKeyAxis({0, 0});
    EXPECT_FALSE(joystick->IsHeld());
    // One start and one end, although two sources overlapped.
    EXPECT_EQ(log, (std::vector<std::string>{"first", "start", "end(zero)"}));
}

TEST_F(JoystickTest, LiftingOneSourceKeepsTheOtherHolding) {
    joystick->PointerDown({150, 100});
    joystick->SetKeyAxis({-1, 0});
    EXPECT_EQ(joystick->Direction(), glm::vec2(1, 0)) << "the finger wins";
    joystick->PointerUp();
    // The key axis was kept while the finger overrode it and takes over at once, so no end event
    // is logged in between.
    EXPECT_EQ(joystick->Direction(), glm::vec2(-1, 0));
    EXPECT_EQ(log, (std::vector<std::string>{"first", "start"}));
}
