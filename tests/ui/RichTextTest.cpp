// Colour tags of canvas labels: what is drawn and in which colour.
#include <gtest/gtest.h>
#include "platform/ui/RichText.h"

namespace {

TEST(RichText, ColourTagsBecomeColouredStretchesOfThePlainText) {
    const RichText r = RichText::Parse("存储量: 10 <color=#FF0000>(+5)</color>");
    EXPECT_EQ(r.plain, "存储量: 10 (+5)");
    ASSERT_EQ(r.runs.size(), 1u);
    // A run is a half-open range of byte offsets into plain, not of characters. In UTF-8 the three
    // leading characters take nine bytes, so the run covers 14 to 18.
    EXPECT_EQ(r.plain.substr(r.runs[0].begin, r.runs[0].end - r.runs[0].begin), "(+5)");
    EXPECT_EQ(r.runs[0].colour, glm::vec4(1, 0, 0, 1));
}

TEST(RichText, NestingBoldAndStrayBrackets) {
    struct Case {
        const char* text;
        const char* plain;
        std::vector<std::string> coloured;
    };
    // An inner tag splits the outer stretch, giving a, b and c their own runs, while empty
    // stretches give none. A colour tag that cannot be read stays as text, yet its closing tag is
    // still removed. An unclosed tag colours up to the end.
    const Case cases[] = {
        {"<color=#00FF00>a<color=#0000FF>b</color>c</color>d", "abcd", {"a", "b", "c"}},
        {"<b>bold</b> and <i>it</i>", "bold and it", {}},
        {"1 < 2 > 0", "1 < 2 > 0", {}},
        {"<color=#XYZ>x</color>", "<color=#XYZ>x", {}},
        {"<color=red>r</color><color=#11223344>s</color>", "rs", {"r", "s"}},
        {"<color=#FF0000></color>", "", {}},
        {"open <color=#FF0000>to the end", "open to the end", {"to the end"}},
    };
    for (const Case& c : cases) {
        const RichText r = RichText::Parse(c.text);
        EXPECT_EQ(r.plain, c.plain) << c.text;
        std::vector<std::string> coloured;
        for (const RichTextRun& run : r.runs) coloured.push_back(r.plain.substr(run.begin, run.end - run.begin));
        EXPECT_EQ(coloured, c.coloured) << c.text;
    }
    glm::vec4 c;
    ASSERT_TRUE(RichText::ParseColour("#11223344", c));
    // The fourth hex pair is alpha: 0x44 is 68, about 0.267 of 255.
    EXPECT_NEAR(c.w, 0x44 / 255.0f, 1e-6f);
    EXPECT_FALSE(RichText::ParseColour("#1122", c));
}

}  // namespace
