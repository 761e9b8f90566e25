/*
 * Checks that a UiClipAnimation turns the progress of a playing clip into the alpha and scale of a
 * separate target object. Poses are matched to clips by name, and the frame driver advances time.
 * After a clip ends, its final pose has to stay.
 */
#include <gtest/gtest.h>
#include "platform/Animation.h"
#include "platform/FrameDriver.h"
#include "platform/Scene.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UiClipAnimation.h"

namespace {

TEST(UiClipAnimation, FollowsThePlayingClipAndHoldsItsEndPose) {
    Scene scene;
    FrameDriver driver(scene);
    GameObject* panel = scene.CreateGameObject("Panel");
    GameObject* visual = scene.CreateGameObject("Visual", &panel->transform());
    auto* anim = panel->AddComponent<Animation>();
    anim->AddClip("Show", 0.3f);
    anim->AddClip("Hide", 0.3f);
    auto* fx = panel->AddComponent<UiClipAnimation>();
    fx->animation = anim;
    fx->target = visual;
    UiClipAnimation::Pose fade;
    fade.clip = "Hide";
    fade.fromAlpha = 1;
    fade.toAlpha = 0;
    fade.fromScale = glm::vec3(1);
    fade.toScale = glm::vec3(0.5f);
    fade.ease = Ease::Linear;
    fx->poses = {UiClipAnimation::PopIn("Show"), fade};

    anim->Play("Show");
    driver.Step(1.0f / 30);
    // The test adds no CanvasGroup itself, so the first step has to have put one on the target.
    auto* group = visual->GetComponent<CanvasGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_GT(group->alpha, 0.0f);
    EXPECT_LT(group->alpha, 1.0f);
    driver.RunFor(0.4f);
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
    EXPECT_EQ(visual->transform().localScale(), glm::vec3(1));

    anim->Play("Hide");
    driver.RunFor(0.15f);
    // Halfway through 0.3 s, linear easing gives alpha 0.5 and scale 0.75; the tolerances absorb
    // about 0.02 s of frame rounding.
    EXPECT_NEAR(group->alpha, 0.5f, 0.07f);
    EXPECT_NEAR(visual->transform().localScale().x, 0.75f, 0.04f);
    driver.RunFor(0.3f);
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);
    EXPECT_EQ(visual->transform().localScale(), glm::vec3(0.5f));
}

}  // namespace
