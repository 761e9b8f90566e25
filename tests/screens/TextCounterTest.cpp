/*
 * Checks how a number is written as text and how a label rolls from one number to the next. The
 * fixture ties one counter to a Text component, and each test steps the frames by hand, reading
 * both the label's text and the number the counter remembers. Init comes first in the rolling
 * tests because it gives the starting number and the default length of a roll.
 */
#include "ScreensFixture.h"
#include <climits>
#include "platform/ui/Text.h"
#include "screens/TEXT_TextMoneyCounter.h"

namespace {

TEST(BaseTextCounter, TextFormatGroupsDigitsAndLeadsWithMinus) {
    const struct {
        long long n;
        const char* text;
    } cases[] = {{0, "0"},
                 {7, "7"},
                 {100, "100"},
                 {1000, "1 000"},
                 {1234, "1 234"},
                 {1234567, "1 234 567"},
                 {1000500, "1 000 500"},
                 {-1500, "-1 500"},
                 {-7, "-7"},
                 {-999, "-999"},
                 {LLONG_MIN, "-9 223 372 036 854 775 808"}};
    // LLONG_MIN has no positive counterpart in a long long, so a formatter that simply negated it
    // would overflow.
    for (const auto& c : cases) EXPECT_EQ(BaseTextCounter::TextFormat(c.n), c.text) << c.n;
}

class TextCounterTest : public ScreensFixture {
protected:
    TextCounterTest() {
        label = Make("Money")->AddComponent<Text>();
        counter.moneyCountText = label;
    }
    Text* label;
    TEXT_TextMoneyCounter counter;
};

TEST_F(TextCounterTest, RollsThroughIntermediateNumbersAndEndsGrouped) {
    counter.Init(100, 1.0f);
    EXPECT_EQ(label->text, "100");
    counter.ChangeTextValue(1000500);
    std::vector<int> seen;
    for (int i = 0; i < 40; ++i) {
        Frames(1);
        seen.push_back(counter.lastMoneyValue());
    }
    EXPECT_EQ(label->text, "1 000 500");
    EXPECT_EQ(counter.lastMoneyValue(), 1000500);
    int between = 0;
    // Both ends are left out, so a label that jumped straight to 1000500 would score 0 here.
    for (int v : seen) between += (v > 100 && v < 1000500) ? 1 : 0;
    EXPECT_GE(between, 20);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
}

TEST_F(TextCounterTest, ANewChangeStartsFromTheShownNumber) {
    counter.Init(0, 1.0f);
    counter.ChangeTextValue(1000);
    Seconds(0.5f);
    const int shown = counter.lastMoneyValue();
    EXPECT_GT(shown, 0);
    EXPECT_LT(shown, 1000);
    // Replaces a roll that is about halfway to 1000, with its own length of 0.5 s instead of
    // Init's 1 s.
    counter.ChangeTextValue(-1500, 0.5f);
    Frames(1);
    EXPECT_LT(counter.lastMoneyValue(), shown);
    Seconds(0.6f);
    EXPECT_EQ(label->text, "-1 500");
}

TEST_F(TextCounterTest, ForceChangeShowsAtOnceAndKeepsTheRememberedNumber) {
    counter.Init(50, 1.0f);
    counter.ChangeTextValue(500);
    counter.ForceChangeTextValue(7000);
    EXPECT_EQ(label->text, "7 000");
    Seconds(1.2f);
    EXPECT_EQ(label->text, "7 000");
    // Forcing a number ends the running roll to 500 without touching the remembered 50.
    EXPECT_EQ(counter.lastMoneyValue(), 50);
}

TEST_F(TextCounterTest, SetColorColoursTheLabel) {
    counter.SetColor({1, 0, 0, 1});
    EXPECT_EQ(label->color, glm::vec4(1, 0, 0, 1));
}

}  // namespace
