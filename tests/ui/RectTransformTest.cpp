/*
 * Checks how anchors, pivot, position and size become rectangles, and how the canvas maps screen
 * pixels to its own units. A table drives the static Layout function with one fixed parent; later
 * tests build real object trees, where each rectangle depends on its parent's and finally on the
 * canvas's. CanvasRect gives the unscaled layout, DrawRect the same box after the scales up the
 * chain.
 */
#include <gtest/gtest.h>
#include "platform/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace {

struct LayoutCase {
    const char* what;
    // On each axis the size is the anchor span times the parent's size plus sizeDelta. The pivot
    // point lies at the pivot's fraction between the anchors, moved by position, and the box is
    // laid out around it. For the margins case, width is 400 - 20 = 380 and x is 100 + 200 - 190 =
    // 110.
    glm::vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
    Rect expected;
};

class RectTransformLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(RectTransformLayout, ComputesRectInsideParent) {
    const LayoutCase& c = GetParam();
    const Rect parent{100, 200, 400, 800};
    const Rect r = RectTransform::Layout(parent, c.anchorMin, c.anchorMax, c.pivot, c.position, c.sizeDelta);
    // The case text goes into the failure message because the instances get no readable names.
    EXPECT_FLOAT_EQ(r.x, c.expected.x) << c.what;
    EXPECT_FLOAT_EQ(r.y, c.expected.y) << c.what;
    EXPECT_FLOAT_EQ(r.width, c.expected.width) << c.what;
    EXPECT_FLOAT_EQ(r.height, c.expected.height) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Table, RectTransformLayout,
    ::testing::Values(
        LayoutCase{
            "centred fixed size", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {250, 575, 100, 50}},
        LayoutCase{
            "centred and offset", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, -20}, {100, 50}, {260, 555, 100, 50}},
        LayoutCase{"stretched full", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {100, 200, 400, 800}},
        LayoutCase{"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {110, 220, 380, 760}},
        LayoutCase{"bottom-left corner, pivot at corner", {0, 0}, {0, 0}, {0, 0}, {5, 5}, {60, 30}, {105, 205, 60, 30}},
        LayoutCase{"top-right corner, pivot at corner", {1, 1}, {1, 1}, {1, 1}, {0, 0}, {60, 30}, {440, 970, 60, 30}},
        LayoutCase{"top strip", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 100}, {100, 900, 400, 100}},
        LayoutCase{"pivot off centre shifts the box",
                   {0.5f, 0.5f},
                   {0.5f, 0.5f},
                   {0, 1},
                   {0, 0},
                   {100, 50},
                   {300, 550, 100, 50}}));

TEST(RectTransform, NestedElementsUseTheParentsRectAndTheCanvasScale) {
    Scene scene;
    GameObject* root = scene.CreateGameObject("Canvas");
    Canvas* canvas = root->AddComponent<Canvas>();
    canvas->screenSize = {540, 960};  // half the reference: canvas stays 1080 x 1920 units
    root->AddComponent<RectTransform>();
    // Both axes give the same ratio, 540/1080 and 960/1920, so the width or height preference
    // cannot affect the result.
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 0.5f);
    EXPECT_EQ(canvas->CanvasRect(), (Rect{0, 0, 1080, 1920}));

    GameObject* panel = scene.CreateGameObject("Panel", &root->transform());
    auto* prt = panel->AddComponent<RectTransform>();
    prt->anchorMin = {0, 0};
    prt->anchorMax = {1, 0.5f};
    // With no extra size the panel is exactly its anchor span: full width, lower half.
    prt->sizeDelta = {0, 0};
    EXPECT_EQ(prt->CanvasRect(), (Rect{0, 0, 1080, 960}));

    GameObject* button = scene.CreateGameObject("Button", &panel->transform());
    auto* brt = button->AddComponent<RectTransform>();
    // The pivot follows the anchor point, so the button's top-right corner lies 10 units inside
    // the panel's: 1080 - 10 - 200 = 870 and 960 - 10 - 100 = 850.
    brt->SetAnchorPoint({1, 1}, {-10, -10}, {200, 100});
    EXPECT_EQ(brt->CanvasRect(), (Rect{870, 850, 200, 100}));
}

TEST(RectTransform, ScaleIsAppliedAboutPivotsUpTheChain) {
    Scene scene;
    GameObject* root = scene.CreateGameObject("Canvas");
    root->AddComponent<Canvas>();
    GameObject* panel = scene.CreateGameObject("Panel", &root->transform());
    auto* prt = panel->AddComponent<RectTransform>();
    prt->sizeDelta = {400, 400};  // centred at 540, 960
    GameObject* child = scene.CreateGameObject("Child", &panel->transform());
    auto* crt = child->AddComponent<RectTransform>();
    crt->SetAnchorPoint({0, 0}, {0, 0}, {100, 100});  // 340..440, 760..860

    panel->transform().SetLocalScale({0.5f, 0.5f, 1});
    // Scaling by half about the panel's pivot (540, 960) moves the child's corner halfway towards
    // it: 540 + (340 - 540) * 0.5 = 440 and 960 + (760 - 960) * 0.5 = 860.
    const Rect r = crt->DrawRect();
    EXPECT_FLOAT_EQ(r.x, 440);
    EXPECT_FLOAT_EQ(r.y, 860);
    EXPECT_FLOAT_EQ(r.width, 50);
    EXPECT_FLOAT_EQ(r.height, 50);
    // The layout rectangle itself ignores scale.
    EXPECT_EQ(crt->CanvasRect(), (Rect{340, 760, 100, 100}));
}

TEST(Canvas, ScreenMatchBlendsWidthAndHeight) {
    Scene scene;
    Canvas* canvas = scene.CreateGameObject("Canvas")->AddComponent<Canvas>();
    canvas->screenSize = {1080, 3840};  // twice as tall, same width
    canvas->matchWidthOrHeight = 0;
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 1);
    canvas->matchWidthOrHeight = 1;
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 2);
    canvas->matchWidthOrHeight = 0.5f;
    // The blend is geometric: halfway between 1 and 2 is the square root of 2, not 1.5.
    EXPECT_NEAR(canvas->ScaleFactor(), std::sqrt(2.0f), 1e-5);
    // Screen points are top-left based; canvas points bottom-left.
    canvas->matchWidthOrHeight = 1;
    // At scale 2, x is 100 / 2 = 50, and the bottom row of the screen becomes y = 0.
    const glm::vec2 c = canvas->ScreenToCanvas({100, 3840});
    EXPECT_FLOAT_EQ(c.x, 50);
    EXPECT_FLOAT_EQ(c.y, 0);
}

}  // namespace
