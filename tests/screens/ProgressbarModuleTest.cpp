/*
 * Checks a bar that maps a range of values onto an image fill from 0 to 1 and moves to a new value
 * over time. The fixture joins the bar's stop, top and bottom events into one log string, so a
 * test can check which came and in what order. A test sets the range with Init, starts a fill,
 * lets time pass and reads the log, the fill and the counts of its own actions.
 */
#include "ScreensFixture.h"
#include "platform/ui/Image.h"
#include "screens/ProgressbarModule.h"

namespace {

class ProgressbarTest : public ScreensFixture {
protected:
    ProgressbarTest() {
        image = Make("Bar")->AddComponent<Image>();
        bar.image = image;
        bar.OnStopFill += [this] { log += "stop "; };
        bar.OnMaxFillComplete += [this] { log += "max "; };
        bar.OnMinFillComplete += [this] { log += "min "; };
        bar.OnUpdate += [this](float v) { lastValue = v; };
    }
    Image* image;
    ProgressbarModule bar;
    std::string log;
    float lastValue = -1;
};

TEST_F(ProgressbarTest, MapsTheRangeOntoTheFill) {
    // 15 lies 5 into a range of 20, which gives a fill of 0.25.
    bar.Init(15, 10, 30);
    EXPECT_FLOAT_EQ(image->fillAmount, 0.25f);
    struct {
        float v, f;
    } cases[] = {{10, 0}, {30, 1}, {20, 0.5f}, {5, 0}, {40, 1}};
    // Values outside the range are held at its ends: 5 gives 0 and 40 gives 1.
    for (const auto& c : cases) EXPECT_FLOAT_EQ(bar.Calculate(c.v), c.f) << c.v;
    EXPECT_FLOAT_EQ(bar.DeCalculate(0.5f), 20);
    EXPECT_FLOAT_EQ(bar.CurrentValue(), 15);
}

TEST_F(ProgressbarTest, EqualBoundsGiveAnEmptyOrFullBarInsteadOfNoNumber) {
    // The range has no width, so dividing by it would be 0 / 0. A value at the bound counts as
    // full and one below it as empty.
    bar.Init(5, 5, 5);
    EXPECT_FLOAT_EQ(image->fillAmount, 1.0f);
    EXPECT_FLOAT_EQ(bar.Calculate(4), 0.0f);
}

TEST_F(ProgressbarTest, FillToTheTopRunsTheEndActionAndForgetsTheReset) {
    bar.Init(0, 0, 10);
    int ends = 0, resets = 0;
    // The last two arguments are the end action, run on reaching the top, and the reset, run if
    // the fill is stopped on its way.
    bar.SetValue(
        10, 0.5f, Ease::Linear, false, [&] { ++ends; }, [&] { ++resets; });
    Seconds(0.25f);
    EXPECT_NEAR(lastValue, 5, 0.5f);
    Seconds(0.3f);
    EXPECT_EQ(log, "stop max ");
    EXPECT_EQ(ends, 1);
    // The fill is already over, so there is no reset left for this call to run.
    bar.StopFill();
    EXPECT_EQ(resets, 0);
}

TEST_F(ProgressbarTest, StoppedFillRunsItsResetAndNeverEnds) {
    bar.Init(0, 0, 10);
    int ends = 0, resets = 0;
    bar.SetValue(
        10, 1, Ease::Linear, false, [&] { ++ends; }, [&] { ++resets; });
    Seconds(0.5f);
    bar.StopFill();
    EXPECT_EQ(resets, 1);
    Seconds(1.0f);
    EXPECT_EQ(ends, 0);
    // Stopping by hand raises none of the events; the stop event belongs to a fill that reaches
    // its target.
    EXPECT_EQ(log, "");
    EXPECT_NEAR(image->fillAmount, 0.5f, 0.05f);
}

TEST_F(ProgressbarTest, EndActionRunsOnlyAtTheMaximum) {
    bar.Init(0, 0, 10);
    int ends = 0;
    // The target of 4 is short of the maximum of 10, so the fill stops there without its end
    // action.
    bar.SetValue(4, 0.2f, Ease::Linear, false, [&] { ++ends; });
    Seconds(0.3f);
    EXPECT_EQ(log, "stop ");
    EXPECT_EQ(ends, 0);
    bar.SetValue(0, 0.2f);
    Seconds(0.3f);
    EXPECT_EQ(log, "stop stop min ");
}

TEST_F(ProgressbarTest, SpeedBasedFillMovesAtFillUnitsPerSecond) {
    bar.Init(0, 0, 100);
    bar.SetValue(100, 0.5f, Ease::Linear, true);  // half the bar per second: 2 s
    Seconds(1.0f);
    EXPECT_NEAR(image->fillAmount, 0.5f, 0.02f);
    Seconds(1.05f);
    EXPECT_EQ(log, "stop max ");
}

TEST_F(ProgressbarTest, AddValueStartsFromTheLastTarget) {
    bar.Init(2, 0, 10);
    bar.AddValue(3, 0.1f);
    bar.AddValue(3, 0.1f);
    // 2 + 3 + 3: the second call adds to the first one's target of 5, not to the fill shown, which
    // has not moved yet. CurrentValue gives the new target before the bar gets there.
    EXPECT_FLOAT_EQ(bar.CurrentValue(), 8);
    Seconds(0.2f);
    EXPECT_NEAR(image->fillAmount, 0.8f, 1e-5f);
}

TEST_F(ProgressbarTest, ColoursByTheGradientWhenAsked) {
    bar.isNeedColorize = true;
    bar.gradient = Gradient({{0, {1, 0, 0, 1}}, {1, {0, 1, 0, 1}}});
    bar.Init(0, 0, 1);
    bar.SetValue(1, 0.1f);
    Seconds(0.2f);
    EXPECT_EQ(image->color, glm::vec4(0, 1, 0, 1));
}

TEST_F(ProgressbarTest, LargeRangesStillDetectTheTop) {
    // Floats near 123457 are about 0.008 apart, so a value worked back from the fill can miss the
    // maximum by more than a tiny fixed tolerance.
    bar.Init(0, 3, 123457.1f);
    int ends = 0;
    bar.SetValue(123457.1f, 0.1f, Ease::Linear, false, [&] { ++ends; });
    Seconds(0.2f);
    EXPECT_EQ(ends, 1);
}

TEST_F(ProgressbarTest, WithoutAnImageNothingMoves) {
    ProgressbarModule lone;
    int ends = 0;
    lone.Init(0, 0, 1);
    // With no image the fill does not start: the value stays at 0 and the end action is not run.
    lone.SetValue(1, 0.1f, Ease::Linear, false, [&] { ++ends; });
    Seconds(0.2f);
    EXPECT_EQ(ends, 0);
    EXPECT_FLOAT_EQ(lone.CurrentValue(), 0);
}

}  // namespace
