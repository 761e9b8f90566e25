/*
 * Runs one banner through its whole life in a headless scene: quiet while its source is empty,
 * shown once a notice arrives, hidden after its time, and silent for a later notice. The test owns
 * the notice string and gives the banner one callback that reads it and one that clears it.
 */
#include <gtest/gtest.h>
#include "platform/FrameDriver.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "screens/NoticeBanner.h"

TEST(NoticeBanner, ShowsALateNoticeOnceForItsTimeEvenWhilePaused) {
    Scene scene;
    FrameDriver driver(scene);
    GameObject* canvas = scene.CreateGameObject("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<RectTransform>();
    NoticeBanner* banner = NoticeBanner::Build(scene, &canvas->transform());
    std::string notice;
    int cleared = 0;
    // Captured by reference, so each later assignment to the string is what the banner reads next.
    banner->source = [&] { return notice; };
    banner->clearSource = [&] {
        ++cleared;
        notice.clear();
    };
    banner->showSeconds = 2.0f;

    driver.Run(3);
    EXPECT_FALSE(banner->strip->activeSelf()) << "nothing to say yet";

    notice = "Your save could not be read";
    driver.Run(1);
    ASSERT_TRUE(banner->strip->activeSelf());
    EXPECT_EQ(banner->label->text, "Your save could not be read");
    EXPECT_EQ(cleared, 1);

    Time::SetTimeScale(0);  // the pause button must not freeze the message
    driver.Run(30);         // 1 s
    EXPECT_TRUE(banner->strip->activeSelf());
    // With the frame that showed it this makes 62 frames, about 2.07 s of real time and just past
    // showSeconds.
    driver.Run(31);
    EXPECT_FALSE(banner->strip->activeSelf());

    notice = "a second notice";
    driver.Run(5);
    EXPECT_FALSE(banner->strip->activeSelf()) << "one notice per run";
    // The time scale is static and outlives this scene, so later tests need it back at 1.
    Time::SetTimeScale(1);
}
