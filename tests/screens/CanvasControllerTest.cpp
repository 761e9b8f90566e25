/*
 * Checks how a CanvasController ties panels to the joystick. Showing a watched panel hides the
 * joystick, ends the current move and raises OnShowAnyScreen; hiding the panel brings the joystick
 * back. The panels are wired in Start, so the fields must be set before the first frame, and a
 * panel made later has to be passed to WatchPanel. One controller is the shared instance, and a
 * second one removes its own object.
 */
#include "ScreensFixture.h"
#include "platform/input/FixedJoystick.h"
#include "screens/CanvasController.h"
#include "screens/PanelBase.h"

namespace {

class CanvasControllerTest : public ScreensFixture {
protected:
    CanvasControllerTest() {
        GameObject* canvas = Make("Canvas");
        joystick = Make("Joystick", canvas)->AddComponent<FixedJoystick>();
        tutorial = Make("Tutorial", canvas);
        controller = canvas->AddComponent<CanvasController>();
        controller->joystick = joystick;
        controller->infinityTutorial = tutorial;
        controller->farmUpgradeScreen = MakePanel("FarmUpgrade", canvas);
        controller->extratraderScreen = MakePanel("Extratrader", canvas);
        controller->settingWindow = MakePanel("Settings", canvas);
        // The controller holds only a pointer to this event, which is a member of the fixture and
        // must outlive it.
        controller->extratraderOnStartTimer = &traderStartTimer;
        controller->OnShowAnyScreen += [this] { ++anyShown; };
        Frames(1);  // Start wires the panels
    }
    // The canvas goes first, while the event and counter it refers to still exist: members die
    // only after this body. The pointer is null when a test has already destroyed the canvas.
    ~CanvasControllerTest() override {
        if (controller) scene.DestroyImmediate(&controller->gameObject());
    }
    // A panel's shown state lives in its Visual child, which starts inactive so that every panel
    // begins hidden.
    PanelBase* MakePanel(const std::string& name, GameObject* parent) {
        GameObject* go = Make(name, parent);
        auto* p = go->AddComponent<PanelBase>();
        GameObject* v = Make("Visual", go);
        v->SetActive(false);
        p->Visual = v;
        return p;
    }
    bool JoystickShown() const { return joystick->gameObject().activeSelf(); }

    FixedJoystick* joystick;
    GameObject* tutorial;
    CanvasController* controller;
    Event<> traderStartTimer;
    int anyShown = 0;
};

TEST_F(CanvasControllerTest, AWatchedPanelHidesTheJoystickAndReleasesTheFinger) {
    int ends = 0;
    joystick->OnEndMove += [&] { ++ends; };
    // Starts a move, so that hiding the joystick has a finger to release; the direction must then
    // fall back to zero.
    joystick->InjectDirection({0, 1});
    controller->FarmUpgradeScreen()->Show();
    EXPECT_FALSE(JoystickShown());
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(joystick->Direction(), glm::vec2(0));
    EXPECT_EQ(anyShown, 1);
    controller->FarmUpgradeScreen()->Hide();
    EXPECT_TRUE(JoystickShown());
}

TEST_F(CanvasControllerTest, ClosingOnePanelBringsTheJoystickBackWhileAnotherIsOpen) {
    controller->FarmUpgradeScreen()->Show();
    controller->ExtratraderScreen()->Show();
    EXPECT_EQ(anyShown, 2);
    // Open panels are not tallied: hiding any watched one shows the joystick, even with the
    // trader's still up.
    controller->FarmUpgradeScreen()->Hide();
    EXPECT_TRUE(JoystickShown());
    EXPECT_TRUE(controller->ExtratraderScreen()->IsShown());
}

TEST_F(CanvasControllerTest, TheTradersCountdownShowsTheJoystickAgain) {
    controller->ExtratraderScreen()->Show();
    EXPECT_FALSE(JoystickShown());
    // The panel is still open here; the event alone brings the joystick back.
    traderStartTimer.Invoke();
    EXPECT_TRUE(JoystickShown());
}

TEST_F(CanvasControllerTest, UnwatchedPanelsLeaveTheJoystickAlone) {
    // This panel is known to the controller but not watched, so it neither hides the joystick nor
    // raises OnShowAnyScreen.
    controller->SettingWindow()->Show();
    EXPECT_TRUE(JoystickShown());
    EXPECT_EQ(anyShown, 0);
}

TEST_F(CanvasControllerTest, TheFirstTouchHidesTheTutorialOnlyOnce) {
    joystick->InjectDirection({1, 0});
    EXPECT_FALSE(tutorial->activeSelf());
    joystick->InjectRelease();
    // Switched back on by hand, so a second hide would be noticed.
    tutorial->SetActive(true);
    joystick->InjectDirection({1, 0});
    EXPECT_TRUE(tutorial->activeSelf());
}

TEST_F(CanvasControllerTest, ASecondControllerRemovesItselfAndPanelsMadeLaterCanRegister) {
    EXPECT_EQ(CanvasController::Instance(), controller);
    GameObject* other = Make("Canvas2");
    other->AddComponent<CanvasController>();
    Frames(1);
    EXPECT_EQ(scene.Find("Canvas2"), nullptr);
    EXPECT_EQ(CanvasController::Instance(), controller);

    PanelBase* late = MakePanel("Late", &controller->gameObject());
    controller->WatchPanel(late);
    late->Show();
    EXPECT_FALSE(JoystickShown());
}

TEST_F(CanvasControllerTest, TheInstanceGoesWithItsObject) {
    scene.DestroyImmediate(&controller->gameObject());
    // Tells the fixture's destructor that the canvas is already gone.
    controller = nullptr;
    EXPECT_EQ(CanvasController::Instance(), nullptr);
}

}  // namespace
