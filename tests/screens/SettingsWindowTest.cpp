// The settings window as a player meets it: hidden until opened, switches that flip and show
// their state, a close button, and the two links handed to the platform's opener.
#include <gtest/gtest.h>
#include "platform/GameObject.h"
#include "platform/UrlOpener.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "screens/ImageToggle.h"
#include "screens/ScreensFixture.h"
#include "screens/SettingsWindow.h"

namespace {

// Builds the real window under a canvas, with the link opener replaced by a handler that only
// reports success.
class SettingsWindowTest : public ScreensFixture {
protected:
    SettingsWindowTest() {
        // The opener's list of links is static, and a test below expects exactly two entries in
        // it.
        UrlOpener::Reset();
        // Accepts each link without starting a mail program or a browser.
        UrlOpener::SetHandler([](const std::string&, std::string&) { return true; });
        GameObject* canvas = Make("Canvas");
        canvas->AddComponent<Canvas>();
        window = SettingsWindow::Build(scene, &canvas->transform());
        // One frame lets the new objects start before a test touches them.
        Frames(1);
    }
    ~SettingsWindowTest() override { UrlOpener::Reset(); }

    SettingsWindow* window = nullptr;
};

}  // namespace

TEST_F(SettingsWindowTest, OpensShowsItsSwitchesAndClosesAgain) {
    ASSERT_TRUE(window->Visual);
    EXPECT_FALSE(window->Visual->activeSelf());
    window->Show();
    EXPECT_TRUE(window->IsShown());
    // The toggles are held through handles; Get() gives the plain pointer, which is checked before
    // it is used.
    for (ImageToggle* t : {window->musicToggle.Get(), window->soundsToggle.Get(), window->hapticToggle.Get()}) {
        ASSERT_TRUE(t);
        EXPECT_TRUE(t->CheckButton->IsPressable());
    }
    Frames(1);  // the switches start listening once they are on screen
    ImageToggle* music = window->musicToggle.Get();
    // The switch starts on, so the first press turns it off and the second one on again. Press()
    // returns whether the button took the press.
    ASSERT_TRUE(music->CheckButton->Press());
    EXPECT_FALSE(music->Active);
    EXPECT_FALSE(music->CheckObject->activeSelf()) << "the green face goes with the state";
    music->CheckButton->Press();
    EXPECT_TRUE(music->Active);
    // Closing has to switch off the visual itself and not just the window's own idea of being
    // shown.
    EXPECT_TRUE(window->closeButton->Press());
    EXPECT_FALSE(window->IsShown());
    EXPECT_FALSE(window->Visual->activeSelf());
}

TEST_F(SettingsWindowTest, TheFeedbackAndPrivacyButtonsOpenAMailAndAPage) {
    window->Show();
    Frames(1);
    // The order of the two presses matters, as the checks below read the mail from entry 0 and the
    // page from entry 1.
    ASSERT_TRUE(window->feedbackButton->Press());
    ASSERT_TRUE(window->privacyButton->Press());
    const auto& opened = UrlOpener::Recent();
    ASSERT_EQ(opened.size(), 2u);
    // rfind with position 0 can only match at the very start, so this checks the prefix. If it is
    // missing, the result is npos and the check fails.
    EXPECT_EQ(opened[0].url.rfind("mailto:", 0), 0u) << opened[0].url;
    EXPECT_NE(opened[0].url.find("?subject="), std::string::npos);
    EXPECT_EQ(opened[1].url.rfind("https://", 0), 0u) << opened[1].url;
    // The flag carries the handler's answer, so both links went through the handler and not merely
    // into the list.
    EXPECT_TRUE(opened[0].opened && opened[1].opened);
}
