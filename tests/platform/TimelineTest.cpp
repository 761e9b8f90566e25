/*
 * Plays a timeline that switches objects on and off and moves one of them, then samples their
 * state at chosen times. Frames are stepped at 0.02 s, and each check depends on the time summed
 * since Play.
 */
#include <gtest/gtest.h>
#include "platform/FrameDriver.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Timeline.h"
#include "platform/Transform.h"

namespace {

// Makes its scene the current one for its lifetime and clears that pointer before the scene is
// destroyed.
struct TimelineWorld {
    Scene scene;
    FrameDriver driver{scene};
    TimelineWorld() { Scene::SetCurrent(&scene); }
    ~TimelineWorld() { Scene::SetCurrent(nullptr); }
    // Adding 0.5 rounds to the nearest frame; plain truncation could turn 0.6 / 0.02 into 29
    // instead of 30.
    void Seconds(float s) { driver.Run(static_cast<int>(s / 0.02f + 0.5f), 0.02f); }
};

TEST(Timeline, TracksSwitchAndMoveTheirObjectsAtTheirTimesAndEndTogether) {
    TimelineWorld w;
    GameObject* sparks = w.scene.CreateGameObject("Sparks");
    GameObject* walker = w.scene.CreateGameObject("Walker");
    walker->SetActive(false);
    auto* timeline = w.scene.CreateGameObject("Timeline")->AddComponent<Timeline>();
    timeline->activations.push_back({sparks, 0.0f, 1.0f});
    timeline->activations.push_back({walker, 0.5f, 2.0f});
    timeline->moves.push_back({walker, 1.0f, 1.0f, {0, 0, 0}, {4, 0, 0}});
    int ends = 0;
    timeline->OnStopped.Subscribe([&] { ++ends; });
    // The latest end counts: the walker's stretch starts at 0.5 and lasts 2.0.
    EXPECT_FLOAT_EQ(timeline->duration(), 2.5f);

    timeline->Play();
    EXPECT_TRUE(sparks->activeSelf());
    EXPECT_FALSE(walker->activeSelf());
    w.Seconds(0.6f);
    EXPECT_TRUE(walker->activeSelf());
    // Switched off by someone else in its stretch: the timeline leaves it so.
    sparks->SetActive(false);
    w.Seconds(0.2f);
    EXPECT_FALSE(sparks->activeSelf());
    w.Seconds(0.7f);
    // 1.5 s have passed, half of the move from 1.0 to 2.0, so x is near 2.
    EXPECT_NEAR(walker->transform().position().x, 2.0f, 0.1f);
    w.Seconds(0.6f);
    EXPECT_NEAR(walker->transform().position().x, 4.0f, 1e-4f);
    EXPECT_TRUE(timeline->IsPlaying());
    w.Seconds(0.5f);
    EXPECT_FALSE(timeline->IsPlaying());
    EXPECT_FALSE(walker->activeSelf());
    EXPECT_EQ(ends, 1);

    // Played again from the start.
    timeline->Play();
    EXPECT_TRUE(sparks->activeSelf());
    EXPECT_FALSE(walker->activeSelf());
}

}  // namespace
