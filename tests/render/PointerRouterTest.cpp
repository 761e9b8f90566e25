/*
 * Checks which target a pointer press reaches: the topmost button, a panel that only blocks, or
 * the joystick when nothing covers the point. Tests lay out canvases and buttons, then send Down,
 * Move and Up to the router in screen pixels. Clicks are collected by name in a shared list, so
 * their order shows who received each tap. Screen converts canvas points, which count y from the
 * bottom, to screen points, which count it from the top.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/input/FixedJoystick.h"
#include "platform/input/PointerRouter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace {

// Canvases of 1080 x 1920 drawn at the same size: canvas and screen pixels differ only in y.
Canvas* MakeCanvas(Scene& scene, const char* name, int order) {
    GameObject* go = scene.CreateGameObject(name);
    auto* c = go->AddComponent<Canvas>();
    c->sortingOrder = order;
    c->screenSize = {1080, 1920};
    return c;
}

// Places the button by its centre, in canvas pixels from the bottom left. The handler keeps a
// reference to clicks, so that list must outlive the button.
Button* MakeButton(Scene& scene, Canvas* canvas, const char* name, glm::vec2 centre, glm::vec2 size,
                   std::vector<std::string>& clicks) {
    GameObject* go = scene.CreateGameObject(name, &canvas->transform());
    // With anchor and pivot at {0, 0} the position is the lower left corner, so half the size is
    // taken off: centre 500 and size 200 start at 400.
    go->AddComponent<RectTransform>()->SetAnchorPoint({0, 0}, centre - size * 0.5f, size);
    go->GetComponent<RectTransform>()->pivot = {0, 0};
    go->AddComponent<Image>();
    auto* b = go->AddComponent<Button>();
    // An owned copy of the name, so the handler does not depend on the caller's pointer.
    std::string n = name;
    b->onClick += [&clicks, n] { clicks.push_back(n); };
    return b;
}

// Screen point (top-left origin) of a canvas point.
glm::vec2 Screen(glm::vec2 canvasPoint) { return {canvasPoint.x, 1920 - canvasPoint.y}; }

class RouterTest : public ::testing::Test {
protected:
    void SetUp() override {
        joystick = scene.CreateGameObject("Joystick")->AddComponent<FixedJoystick>();
        joystick->centre = {540, 1500};
        joystick->radius = 100;
    }
    // Declared before the scene and so destroyed after it, since the button handlers refer to it.
    std::vector<std::string> clicks;
    Scene scene;
    FixedJoystick* joystick = nullptr;
    PointerRouter router;
};

}  // namespace

TEST_F(RouterTest, TopmostCanvasTakesTheTapFirst) {
    Canvas* low = MakeCanvas(scene, "Low", 0);
    Canvas* high = MakeCanvas(scene, "High", 5);
    MakeButton(scene, high, "high", {500, 500}, {200, 200}, clicks);
    // Created after the other button, so creation order alone would favour it; the higher sorting
    // order must win. It spans 300 to 700 and the high one 400 to 600, so x 680 hits just this
    // one.
    MakeButton(scene, low, "low", {500, 500}, {400, 400}, clicks);
    router.Down(scene, Screen({500, 500}), joystick);
    router.Up(scene, Screen({500, 500}));
    router.Down(scene, Screen({680, 500}), joystick);  // only the low canvas's wider button is here
    router.Up(scene, Screen({680, 500}));
    EXPECT_EQ(clicks, (std::vector<std::string>{"high", "low"}));
    EXPECT_FALSE(joystick->IsHeld());
}

TEST_F(RouterTest, LaterSiblingAndLaterCanvasOfEqualOrderAreOnTop) {
    Canvas* a = MakeCanvas(scene, "A", 0);
    Canvas* b = MakeCanvas(scene, "B", 0);
    MakeButton(scene, a, "a", {300, 300}, {100, 100}, clicks);
    MakeButton(scene, b, "b", {300, 300}, {100, 100}, clicks);
    // Spans 275 to 325, so the first tap at 300 hits it, while the second at 340 misses it and
    // finds "a" and "b", both 250 to 350. "b" wins because its canvas was made later.
    MakeButton(scene, b, "b-later", {300, 300}, {50, 50}, clicks);
    router.Down(scene, Screen({300, 300}), joystick);
    router.Up(scene, Screen({300, 300}));
    router.Down(scene, Screen({340, 300}), joystick);
    router.Up(scene, Screen({340, 300}));
    EXPECT_EQ(clicks, (std::vector<std::string>{"b-later", "b"}));
}

TEST_F(RouterTest, ClickNeedsTheLiftOverTheSameButton) {
    Canvas* c = MakeCanvas(scene, "C", 0);
    Button* ok = MakeButton(scene, c, "ok", {300, 300}, {100, 100}, clicks);
    router.Down(scene, Screen({300, 300}), joystick);
    // The press only remembers the button; the click is decided at the lift.
    EXPECT_EQ(router.pressedButton(), ok);
    router.Up(scene, Screen({800, 800}));
    EXPECT_TRUE(clicks.empty()) << "dragged off before lifting";
    ok->interactable = false;
    router.Down(scene, Screen({300, 300}), joystick);
    router.Up(scene, Screen({300, 300}));
    EXPECT_TRUE(clicks.empty()) << "not interactable";
    EXPECT_FALSE(joystick->IsHeld()) << "a disabled button still covers the joystick";
}

TEST_F(RouterTest, PanelsBlockTheJoystickAndEmptySpaceDrivesIt) {
    Canvas* c = MakeCanvas(scene, "C", 0);
    GameObject* panel = scene.CreateGameObject("Panel", &c->transform());
    panel->AddComponent<RectTransform>()->SetAnchorPoint({0, 0}, {0, 0}, {1080, 300});
    panel->GetComponent<RectTransform>()->pivot = {0, 0};
    // An image without a button is enough to stop a press. The panel covers canvas y 0 to 300,
    // which is screen y 1620 to 1920, and the press below lands at 1820.
    panel->AddComponent<Image>();
    router.Down(scene, Screen({540, 100}), joystick);
    EXPECT_FALSE(joystick->IsHeld());
    router.Up(scene, Screen({540, 100}));
    // Given directly in screen pixels: 100 right of the joystick centre, one full radius, so the
    // direction is {1, 0}.
    router.Down(scene, {640, 1500}, joystick);
    EXPECT_TRUE(router.onJoystick());
    EXPECT_EQ(joystick->Direction(), glm::vec2(1, 0));
    // The move is 100 pixels above the centre; smaller y on screen gives a positive y direction.
    router.Move({540, 1400});
    EXPECT_EQ(joystick->Direction(), glm::vec2(0, 1));
    router.Up(scene, {540, 1400});
    EXPECT_FALSE(joystick->IsHeld());
}
