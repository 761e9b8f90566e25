// A controller's face button presses what a tap could reach: the front-most button by
// default, only what is not covered, and the pad moves the choice round the reachable ones.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/input/ControllerFocus.h"
#include "platform/input/GameControllers.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace {

class FocusTest : public ::testing::Test {
protected:
    FocusTest() {
        canvas = scene.CreateGameObject("Canvas")->AddComponent<Canvas>();
        canvas->screenSize = {1080, 1920};
    }
    Button* Add(const char* name, glm::vec2 centre, glm::vec2 size, Transform* parent = nullptr) {
        GameObject* go = scene.CreateGameObject(name, parent ? parent : &canvas->transform());
        go->AddComponent<RectTransform>()->SetAnchorPoint({0, 0}, centre - size * 0.5f, size);
        go->GetComponent<RectTransform>()->pivot = {0, 0};
        go->AddComponent<Image>();
        auto* b = go->AddComponent<Button>();
        std::string n = name;
        b->onClick += [this, n] { clicks.push_back(n); };
        return b;
    }
    Scene scene;
    Canvas* canvas = nullptr;
    ControllerFocus focus;
    std::vector<std::string> clicks;
};

}  // namespace

TEST_F(FocusTest, TheFaceButtonPressesTheFrontMostReachableButtonAndThePadMovesIt) {
    Add("gear", {980, 1800}, {100, 100});
    Add("shop", {100, 1800}, {100, 100});
    EXPECT_TRUE(focus.Press(scene));
    focus.Move(scene, 1);
    EXPECT_TRUE(focus.Press(scene));
    focus.Move(scene, -1);
    EXPECT_TRUE(focus.Press(scene));
    focus.Move(scene, 3);  // round the ends
    EXPECT_TRUE(focus.Press(scene));
    EXPECT_EQ(clicks, (std::vector<std::string>{"shop", "gear", "shop", "gear"}));
}

TEST_F(FocusTest, APanelInFrontTakesTheFocusAndHidesWhatItCovers) {
    Add("gear", {540, 1800}, {100, 100});
    focus.Refresh(scene);
    // A full-screen panel: its backdrop covers the gear, its own button sits on top.
    GameObject* panel = scene.CreateGameObject("Panel", &canvas->transform());
    panel->AddComponent<RectTransform>()->StretchToParent();
    panel->AddComponent<Image>();
    Button* close = Add("close", {540, 960}, {120, 120}, &panel->transform());
    const std::vector<Button*> reachable = ControllerFocus::Reachable(scene);
    ASSERT_EQ(reachable.size(), 1u);
    EXPECT_EQ(reachable[0], close);
    focus.Move(scene, 1);
    EXPECT_EQ(focus.focused(), close) << "round the one reachable button";
    EXPECT_TRUE(focus.Press(scene));
    panel->SetActive(false);
    focus.Refresh(scene);
    EXPECT_EQ(focus.focused()->gameObject().name, "gear") << "the panel gone, the gear is reachable again";
    close->interactable = false;
    EXPECT_EQ(clicks, (std::vector<std::string>{"close"}));
}

TEST_F(FocusTest, NothingReachableMeansTheFaceButtonDoesNothing) {
    Button* b = Add("off", {540, 960}, {100, 100});
    b->interactable = false;
    EXPECT_FALSE(focus.Press(scene));
    EXPECT_TRUE(clicks.empty());
}

TEST(GameControllers, TheStickReadsUpAsUpWithADeadZoneAndAFullPushOfOne) {
    struct Case {
        int x, y;
        glm::vec2 expected;
    };
    const Case cases[] = {
        {0, 0, {0, 0}},         {3000, -3000, {0, 0}},                // inside the dead zone
        {0, -32768, {0, 1}},                                          // pushed away from you: up
        {32767, 0, {1, 0}},     {32767, 32767, {0.7071f, -0.7071f}},  // a corner is still a push of one
        {0, 19660, {0, -0.5f}},  // 0.6 of the way: half the walk past the dead zone
    };
    for (const Case& c : cases) {
        const glm::vec2 v = GameControllers::StickFromRaw(c.x, c.y);
        EXPECT_NEAR(v.x, c.expected.x, 2e-3f) << c.x << "," << c.y;
        EXPECT_NEAR(v.y, c.expected.y, 2e-3f) << c.x << "," << c.y;
    }
    GameControllers none;
    EXPECT_FALSE(none.HasController());
    EXPECT_FALSE(none.Rumble(1, 1, 100)) << "no controller: the pulse is only recorded";
}
