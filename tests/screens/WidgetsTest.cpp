/*
 * Exercises four small screen widgets through the objects they are attached to: a toggle, a check
 * box, a result screen and a start screen. Each test builds its own little hierarchy, fills in the
 * widget's public references by hand and then calls the widget or presses its button. The outcome
 * is read from active flags, label texts, playing clips and the events raised.
 */
#include "ScreensFixture.h"
#include "platform/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "screens/FinishScreenUI.h"
#include "screens/ImageToggle.h"
#include "screens/Ostrel_CheckBox.h"
#include "screens/StartScreenUI.h"

namespace {

class WidgetsTest : public ScreensFixture {};

TEST_F(WidgetsTest, ToggleFlipsOnClickAndRaisesOnEverySet) {
    GameObject* go = Make("Toggle");
    auto* button = go->AddComponent<Button>();
    GameObject* mark = Make("Check", go);
    auto* toggle = go->AddComponent<ImageToggle>();
    toggle->CheckButton = button;
    toggle->CheckObject = mark;
    std::string log;
    toggle->OnCheck += [&] { log += "on "; };
    toggle->OnUncheck += [&] { log += "off "; };
    Frames(1);  // Start subscribes to the button

    // Setting the same state twice still raises OnCheck twice, so listeners must cope with
    // repeats.
    toggle->SetStatus(true);
    toggle->SetStatus(true);
    EXPECT_EQ(log, "on on ");
    EXPECT_TRUE(mark->activeSelf());
    button->Press();
    EXPECT_FALSE(toggle->Active);
    EXPECT_FALSE(mark->activeSelf());
    EXPECT_EQ(log, "on on off ");
}

TEST_F(WidgetsTest, CheckBoxInitForgetsListenersAndClickFlipsThenReports) {
    GameObject* go = Make("Box");
    auto* button = go->AddComponent<Button>();
    GameObject* mark = Make("Mark", go);
    auto* box = go->AddComponent<Ostrel_CheckBox>();
    box->checkMark = mark;
    int stale = 0, fresh = 0;
    // Added before Init on purpose: Init drops earlier listeners, so real ones have to subscribe
    // after it.
    box->ChangeState += [&] { ++stale; };
    box->Init(true);
    EXPECT_TRUE(box->IsChecked());
    EXPECT_TRUE(mark->activeSelf());
    box->ChangeState += [&] {
        ++fresh;
        EXPECT_FALSE(box->IsChecked());  // already flipped when reported
    };
    button->Press();
    EXPECT_EQ(stale, 0);
    EXPECT_EQ(fresh, 1);
    EXPECT_FALSE(mark->activeSelf());
    // Moves only the mark. The state stays unchecked from the click, so mark and IsChecked can
    // differ after this call.
    box->ChangeChecked(true);
    EXPECT_TRUE(mark->activeSelf());
    EXPECT_FALSE(box->IsChecked());
}

TEST_F(WidgetsTest, FinishScreenShowsTheResultAndTakesItsSiblingPlace) {
    GameObject* canvas = Make("Canvas");
    GameObject* finish = Make("Finish", canvas);
    Make("A", canvas);
    Make("B", canvas);
    auto* label = Make("Label", finish)->AddComponent<Text>();
    auto* screen = finish->AddComponent<FinishScreenUI>();
    screen->tbLvlResult = label;
    // Finish starts at index 0, before A and B; SetResult moves it to 2, the last of the three
    // places.
    screen->hierarchyIndex = 2;
    screen->SetResult(false);
    EXPECT_EQ(label->text, "Fail!");
    EXPECT_EQ(finish->transform().GetSiblingIndex(), 2);
    screen->SetResult(true);
    EXPECT_EQ(label->text, "You won!");
}

TEST_F(WidgetsTest, StartScreenPlaysItsClipsAndSwitchesItselfOff) {
    GameObject* go = Make("Start");
    auto* anim = go->AddComponent<Animation>();
    anim->AddClip("StartStart", 0.5f);
    anim->AddClip("StartEnd", 0.5f);
    auto* screen = go->AddComponent<StartScreenUI>();
    screen->startAnimmation = anim;
    int starts = 0;
    screen->OnStart += [&] { ++starts; };
    // Starts switched off, so Show has to activate the object before its clip can play.
    go->SetActive(false);
    screen->Show();
    EXPECT_TRUE(go->activeSelf());
    EXPECT_TRUE(anim->IsPlaying("StartStart"));
    // Raises OnStart and begins the closing clip, but the object stays active until HideScreen.
    screen->HideButton();
    EXPECT_EQ(starts, 1);
    EXPECT_TRUE(anim->IsPlaying("StartEnd"));
    screen->HideScreen();
    EXPECT_FALSE(go->activeSelf());
}

}  // namespace
