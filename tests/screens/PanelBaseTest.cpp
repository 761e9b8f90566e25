/*
 * Checks how a panel orders its visual, its clips and its events through Show and Hide. MakePanel
 * builds a panel with hide clips of the lengths a test asks for and ties counters and an order
 * string to its events; the tests then step frames and read those. Show acts at once, while Hide
 * waits for the summed length of the hide clips before it switches the visual off and raises its
 * event.
 */
#include "ScreensFixture.h"
#include "platform/Animation.h"
#include "screens/PanelBase.h"
#include "services/AnimationPlayer.h"

namespace {

class PanelBaseTest : public ScreensFixture {
protected:
    // An empty hideLengths gives a panel that hides without any wait. The new clips and the show
    // animation are also kept in the fixture, where the tests can ask whether they are playing.
    PanelBase* MakePanel(std::initializer_list<float> hideLengths, float showLength = 0.2f) {
        GameObject* go = Make("Panel");
        auto* anim = go->AddComponent<Animation>();
        auto* panel = go->AddComponent<PanelBase>();
        anim->AddClip("Show", showLength);
        auto* show = go->AddComponent<AnimationPlayer>();
        show->animation = anim;
        show->name = "Show";
        panel->ShowAnimations.push_back(show);
        int i = 0;
        for (float len : hideLengths) {
            // One animation component per clip, so both hide clips play at once.
            GameObject* holder = Make("Hide" + std::to_string(i), go);
            auto* a = holder->AddComponent<Animation>();
            a->AddClip("Hide", len);
            auto* p = holder->AddComponent<AnimationPlayer>();
            p->animation = a;
            p->name = "Hide";
            panel->HideAnimations.push_back(p);
            hideAnims.push_back(a);
            ++i;
        }
        showAnim = anim;
        GameObject* visual = Make("Visual", go);
        // Starts switched off, so Show has something to switch and a Hide before any Show meets an
        // invisible panel.
        visual->SetActive(false);
        panel->Visual = visual;
        panel->OnShow += [this] { ++shows; };
        panel->OnHide += [this] { ++hides; };
        panel->OnShowEvent += [this] { order += "S"; };
        panel->OnHideEvent += [this] { order += "H"; };
        return panel;
    }

    Animation* showAnim = nullptr;
    std::vector<Animation*> hideAnims;
    int shows = 0;
    int hides = 0;
    std::string order;
};

TEST_F(PanelBaseTest, ShowSwitchesTheVisualOnAtOnceAndPlaysTheShowClips) {
    PanelBase* p = MakePanel({0.5f});
    p->Show();
    EXPECT_TRUE(p->Visual->activeSelf());
    EXPECT_TRUE(p->IsShown());
    EXPECT_EQ(shows, 1);
    EXPECT_EQ(order, "S");
    EXPECT_TRUE(showAnim->IsPlaying("Show"));
}

TEST_F(PanelBaseTest, TwoHideAnimationsAddUp) {
    PanelBase* p = MakePanel({0.5f, 0.3f});
    p->Show();
    p->Hide();
    // Hide stops the show clip at once, though none of its 0.2 s has been played yet.
    EXPECT_FALSE(showAnim->isPlaying());
    EXPECT_TRUE(hideAnims[0]->isPlaying());
    EXPECT_TRUE(hideAnims[1]->isPlaying());
    // 0.8 s is 24 frames of 1/30 s: still on after 23, off one frame later (float slack).
    Frames(23);
    EXPECT_TRUE(p->Visual->activeSelf());
    EXPECT_EQ(hides, 0);
    Frames(2);
    EXPECT_FALSE(p->Visual->activeSelf());
    EXPECT_FALSE(p->IsShown());
    EXPECT_EQ(hides, 1);
    EXPECT_EQ(order, "SH");
}

TEST_F(PanelBaseTest, ShowDuringAnimatedHideCancelsTheSwitchOff) {
    PanelBase* p = MakePanel({0.5f});
    p->Show();
    p->Hide();
    Seconds(0.3f);
    // 0.3 s of the 0.5 s wait is gone. If Show left that wait running, it would switch the visual
    // off 0.2 s from now, well inside the second stepped below.
    p->Show();
    EXPECT_FALSE(hideAnims[0]->isPlaying());
    EXPECT_EQ(shows, 2);
    Seconds(1.0f);
    EXPECT_TRUE(p->Visual->activeSelf());
    EXPECT_TRUE(p->IsShown());
    EXPECT_EQ(hides, 0);
}

TEST_F(PanelBaseTest, HideWithoutAnimationsRaisesOnHideAtOnceEvenWhenNotVisible) {
    PanelBase* p = MakePanel({});
    p->Hide();
    // With no hide clips the wait is zero, so the event comes inside the Hide call, before any
    // frame is stepped.
    EXPECT_EQ(hides, 1);
    EXPECT_FALSE(p->Visual->activeSelf());
    p->Show();
    p->Hide();
    EXPECT_EQ(hides, 2);
    EXPECT_FALSE(p->Visual->activeSelf());
}

TEST_F(PanelBaseTest, HideOfAnInvisiblePanelStillRaisesOnHideAfterItsClips) {
    PanelBase* p = MakePanel({0.4f});
    p->Hide();
    Seconds(0.45f);
    EXPECT_EQ(hides, 1);
}

TEST_F(PanelBaseTest, ASecondHideRestartsTheWait) {
    PanelBase* p = MakePanel({0.5f});
    p->Show();
    p->Hide();
    Seconds(0.4f);
    p->Hide();
    Seconds(0.4f);
    // 0.8 s after the first Hide, but only 0.4 s after the second. A wait that was not restarted
    // would have ended at 0.5 s; the next 0.15 s takes the new one to 0.55 s.
    EXPECT_EQ(hides, 0);
    Seconds(0.15f);
    EXPECT_EQ(hides, 1);
}

TEST_F(PanelBaseTest, ADestroyedPanelNeverFinishesItsHide) {
    PanelBase* p = MakePanel({0.5f});
    p->Show();
    p->Hide();
    scene.Destroy(&p->gameObject());
    Seconds(1.0f);
    // The counter belongs to the fixture and outlives the panel, so it can still be read after the
    // 0.5 s wait would have ended.
    EXPECT_EQ(hides, 0);
}

TEST_F(PanelBaseTest, InvokeAnimEndRunsOnGameTime) {
    PanelBase* p = MakePanel({});
    int runs = 0;
    // A delay of 0 runs the action inside the call, without waiting for a frame.
    p->InvokeAnimEnd(0, [&] { ++runs; });
    EXPECT_EQ(runs, 1);
    p->InvokeAnimEnd(0.25f, [&] { ++runs; });
    Seconds(0.2f);
    EXPECT_EQ(runs, 1);
    Seconds(0.1f);
    EXPECT_EQ(runs, 2);
}

}  // namespace
