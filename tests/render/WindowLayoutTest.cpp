#include <gtest/gtest.h>
#include "app/WindowLayout.h"

namespace {
struct LetterboxCase {
    int w, h;
    LetterboxRect expected;
};
}  // namespace

TEST(WindowLayout, LetterboxKeepsThePortraitAspect) {
    const float aspect = 540.0f / 960.0f;
    const LetterboxCase cases[] = {
        {540, 960, {0, 0, 540, 960}},       // exact size
        {1080, 1920, {0, 0, 1080, 1920}},   // same aspect, larger
        {1920, 1080, {656, 0, 608, 1080}},  // landscape: bars left and right
        {540, 1200, {0, 120, 540, 960}},    // taller: bars top and bottom
        {1000, 960, {230, 0, 540, 960}},    // wider: bars left and right
        {1, 1, {0, 0, 1, 1}},               // tiny window still has a pixel
        {0, 960, {0, 0, 0, 0}},             // minimised
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WindowLayout::Letterbox(c.w, c.h, aspect), c.expected) << c.w << "x" << c.h;
    }
}

TEST(WindowLayout, GameAreaPointsAndJoystickPlace) {
    const LetterboxRect area = WindowLayout::Letterbox(1000, 960, 540.0f / 960.0f);
    EXPECT_TRUE(area.Contains({230, 0}));
    EXPECT_FALSE(area.Contains({229, 500}));
    EXPECT_FALSE(area.Contains({770, 500}));
    EXPECT_EQ(WindowLayout::ToGameArea(area, {500, 480}), glm::vec2(270, 480));
    glm::vec2 centre;
    float radius = 0;
    WindowLayout::JoystickLayout(area, centre, radius);
    EXPECT_FLOAT_EQ(centre.x, 270.0f);
    EXPECT_GT(centre.y, 480.0f) << "bottom half";
    EXPECT_GT(radius, 0.0f);
}
