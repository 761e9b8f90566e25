/*
 * Drives a countdown that writes its rounded seconds to a label and empties the fill of an image.
 * The fixture wires the three together, and the tests start the timer, step frames and read the
 * label, the fill and the count of end actions. Starting sets the bar to full at once, and the
 * frames then lower it.
 */
#include "ScreensFixture.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "screens/ProcessTimer.h"

namespace {

class ProcessTimerTest : public ScreensFixture {
protected:
    ProcessTimerTest() {
        GameObject* go = Make("Timer");
        image = go->AddComponent<Image>();
        label = Make("Label", go)->AddComponent<Text>();
        timer = go->AddComponent<ProcessTimer>();
        timer->progressbarModule.image = image;
        timer->tbTimer = label;
    }
    Image* image;
    Text* label;
    ProcessTimer* timer;
};

// Halves are exact in a float, so these are true ties: 2.5 goes to the even 2 and 3.5 to the even
// 4. Rounding halves up would turn 0.5 into 1 and 2.5 into 3.
TEST(ProcessTimerRounding, HalvesGoToTheEvenNeighbour) {
    const struct {
        float t;
        long long shown;
    } cases[] = {{0, 0}, {0.4f, 0}, {0.5f, 0}, {0.6f, 1}, {1.5f, 2}, {2.5f, 2}, {3.5f, 4}, {9.99f, 10}, {10, 10}};
    for (const auto& c : cases) EXPECT_EQ(ProcessTimer::RoundSeconds(c.t), c.shown) << c.t;
}

TEST_F(ProcessTimerTest, TenSecondsCountDownToZeroAndEndOnce) {
    timer->prevText = "00:";
    timer->postText = "s";
    int ends = 0;
    timer->StartTimer(10, [&] { ++ends; });
    EXPECT_FLOAT_EQ(image->fillAmount, 1.0f);
    std::vector<std::string> shown;
    // Eleven seconds for a ten second countdown, so an end action that ran again would be counted.
    for (int i = 0; i < 11 * 30; ++i) {
        Frames(1);
        // Stores a text only when it changes, so a skipped number or one that came back would show
        // in the list.
        if (shown.empty() || shown.back() != label->text) shown.push_back(label->text);
    }
    const std::vector<std::string> expected = {"00:10s", "00:9s", "00:8s", "00:7s", "00:6s", "00:5s",
                                               "00:4s",  "00:3s", "00:2s", "00:1s", "00:0s"};
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(ends, 1);
    EXPECT_FLOAT_EQ(image->fillAmount, 0.0f);
}

TEST_F(ProcessTimerTest, TheBarEmptiesLinearly) {
    timer->StartTimer(4, [] {});
    Seconds(1.0f);
    // One frame moves this bar by 1/120, about 0.008, so the tolerance allows for one frame more
    // or less.
    EXPECT_NEAR(image->fillAmount, 0.75f, 0.01f);
    Seconds(2.0f);
    EXPECT_NEAR(image->fillAmount, 0.25f, 0.01f);
}

TEST_F(ProcessTimerTest, StartingAgainReplacesTheRunningCountdownAndItsEndAction) {
    int first = 0, second = 0;
    timer->StartTimer(2, [&] { ++first; });
    Seconds(1.5f);
    timer->StartTimer(3, [&] { ++second; });
    EXPECT_FLOAT_EQ(image->fillAmount, 1.0f);
    Seconds(2.0f);
    // 3.5 s after the first start, so its 2 s would be over had it not been replaced.
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 0);
    Seconds(1.1f);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(label->text, "0");
}

}  // namespace
