/*
 * Checks a debug overlay with a frame counter, log lines, stopwatch results and a pause button by
 * drawing it into a GUI that records each call. The lines and running stopwatches are static in
 * ScreenMessageController, so the fixture clears them before and after each test. Tests add lines
 * through the static calls, step frames to let them age, then draw and read the recorded texts,
 * places and styles. The wall clock is a field moved by hand, separate from the frame time.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "persistence/DateTime.h"
#include "platform/Application.h"
#include "platform/Log.h"
#include "platform/Screen.h"
#include "platform/input/Input.h"
#include "screens/ScreenMessageController.h"
#include "screens/ScreensFixture.h"

namespace {

// Records what the overlay draws; a button can be set to be clicked in the next frame drawn.
struct RecordingGui : ImmediateGui {
    struct Drawn {
        GuiRect rect;
        std::string text;
        GuiStyle style;
    };
    std::vector<Drawn> labels;
    std::vector<Drawn> buttons;
    bool clickNext = false;

    // A fixed size, so the places of things that depend on the screen can be checked as plain
    // numbers.
    glm::vec2 ScreenSize() const override { return {540, 960}; }
    void Label(const GuiRect& rect, std::string_view text, const GuiStyle& style) override {
        labels.push_back({rect, std::string(text), style});
    }
    bool Button(const GuiRect& rect, std::string_view text) override {
        buttons.push_back({rect, std::string(text), {}});
        // Read and cleared together, so a click reaches only the first button drawn after it was
        // set.
        const bool clicked = clickNext;
        clickNext = false;
        return clicked;
    }
};

class OverlayTest : public ScreensFixture {
protected:
    OverlayTest() {
        ScreenMessageController::ClearShared();
        Input::Reset();
        // The lambda reads this fixture's field, so the destructor has to take it off again before
        // the fixture is gone.
        DateTime::SetNowProvider([this] { return now; });
    }
    ~OverlayTest() override {
        ScreenMessageController::ClearShared();
        DateTime::SetNowProvider(nullptr);
        // One test presses the pause button; a check that fails before it resumes must not leave
        // later tests frozen.
        Time::SetTimeScale(1);
    }
    ScreenMessageController* Overlay(bool showGUI = true, bool showDebug = true) {
        GameObject* go = Make("Overlay");
        // The component is added while the object is inactive, so both switches are already set
        // when the object becomes active.
        go->SetActive(false);
        auto* c = go->AddComponent<ScreenMessageController>();
        c->showGUI = showGUI;
        c->showDebug = showDebug;
        go->SetActive(true);
        return c;
    }
    // Each call draws into a fresh recorder, so the result holds one pass only. The click applies
    // to that same pass.
    RecordingGui Draw(ScreenMessageController& c, bool click = false) {
        RecordingGui gui;
        gui.clickNext = click;
        c.OnGUI(gui);
        return gui;
    }
    // Copies the texts in the order the overlay keeps them, oldest first.
    static std::vector<std::string> Lines() {
        std::vector<std::string> out;
        for (const ScreenMessageBlock& b : ScreenMessageController::LogMessages()) out.push_back(b.Message);
        return out;
    }
    DateTime now = DateTime::FromParts(2026, 3, 4, 12, 0, 0, 0, DateTimeKind::Local);
};

}  // namespace

TEST_F(OverlayTest, TheFourteenthLineDropsTheFirstAndEachLineLeavesSixSecondsAfterItCame) {
    Overlay();
    // A line every 12 frames (0.4 s): 14 lines in 5.2 s, so the first is still up when the 14th comes.
    for (int i = 1; i <= 14; ++i) {
        ScreenMessageController::ScreenLog("line " + std::to_string(i));
        if (i < 14) Frames(12);
    }
    std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 13u);
    EXPECT_EQ(lines.front(), "line 2") << "the first was dropped";
    EXPECT_EQ(lines.back(), "line 14");
    // Line k came at frame 12 (k - 1) and leaves 180 frames (6 s) later. Frame 198: line 2 has
    // left (192), line 3 has not (204).
    Frames(198 - 156);
    lines = Lines();
    ASSERT_EQ(lines.size(), 12u);
    EXPECT_EQ(lines.front(), "line 3");
    // Frame 330: line 13 left at 324, line 14 leaves at 336.
    Frames(330 - 198);
    EXPECT_EQ(Lines(), std::vector<std::string>{"line 14"});
    Frames(10);
    EXPECT_TRUE(Lines().empty());
}

TEST_F(OverlayTest, DrawsTheCounterTheLinesAndAPauseButtonThatFreezesTime) {
    ScreenMessageController* overlay = Overlay();
    // Both are global settings that the overlay changes when it comes up, before anything is
    // drawn.
    EXPECT_EQ(Screen::sleepTimeout(), SleepTimeout::NeverSleep);
    EXPECT_EQ(Application::targetFrameRate(), 30);
    // Long enough for the counter to have a full second of frames behind it.
    Seconds(2.05f);
    ScreenMessageController::ScreenLog("first", glm::vec4(1, 0, 0, 1), true);
    ScreenMessageController::ScreenLog("second");
    RecordingGui gui = Draw(*overlay);
    ASSERT_EQ(gui.labels.size(), 3u);
    // 30 frames of 1/30 s make up a second, give or take one for rounding.
    EXPECT_GE(overlay->counter, 29);
    EXPECT_LE(overlay->counter, 31);
    EXPECT_EQ(gui.labels[0].text, "FPS: " + std::to_string(overlay->counter));
    EXPECT_EQ(gui.labels[0].rect, (GuiRect{10, 10, 100, 34}));
    EXPECT_EQ(gui.labels[0].style.fontSize, 32);
    EXPECT_TRUE(gui.labels[0].style.bold);
    EXPECT_EQ(gui.labels[0].style.color, glm::vec4(1));
    EXPECT_EQ(gui.labels[1].text, "first");
    // The lines start at y 60, below the counter, and each next one is 50 lower, so the second is
    // at 110.
    EXPECT_EQ(gui.labels[1].rect, (GuiRect{10, 60, 300, 34}));
    EXPECT_EQ(gui.labels[1].style.color, glm::vec4(1, 0, 0, 1));
    EXPECT_TRUE(gui.labels[1].style.bold);
    EXPECT_EQ(gui.labels[2].rect, (GuiRect{10, 110, 300, 34}));
    EXPECT_EQ(gui.labels[2].style.color, glm::vec4(1)) << "white when no colour is given";
    EXPECT_FALSE(gui.labels[2].style.bold);
    ASSERT_EQ(gui.buttons.size(), 1u);
    // Placed from the right edge: the screen's 540 less the width of 200 gives x 340.
    EXPECT_EQ(gui.buttons[0].rect, (GuiRect{340, 20, 200, 100}));
    EXPECT_EQ(gui.buttons[0].text, "Pause");

    // The click is handled during the draw, so time is already stopped when it returns. The new
    // caption is read from the next draw.
    Draw(*overlay, true);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_TRUE(overlay->IsPaused());
    const float before = Time::time();
    Frames(10);
    EXPECT_EQ(Time::time(), before) << "game time stands still";
    EXPECT_EQ(ScreenMessageController::LogMessages().size(), 2u);
    EXPECT_EQ(Draw(*overlay).buttons[0].text, "Play");
    Draw(*overlay, true);
    EXPECT_EQ(Time::timeScale(), 1.0f) << "pressed twice: normal speed again";
    EXPECT_EQ(Draw(*overlay).buttons[0].text, "Pause");
}

TEST_F(OverlayTest, StopwatchesReportOnScreenOrTimeOutInTheLog) {
    Overlay();
    Log::Capture log;
    ScreenMessageController::StartTimeDecorator("Buy");
    ScreenMessageController::StartTimeDecorator("Never", glm::vec4(1, 0, 1, 1));
    EXPECT_EQ(ScreenMessageController::RunningDecorators(), 2u);
    // Stepping frames does not move this clock, so both are taken forward by the same 1.5 s.
    now = now + TimeSpan::FromSeconds(1.5);
    Seconds(1.5f);
    ScreenMessageController::StopTimeDecorator("Buy");
    const auto lines = ScreenMessageController::LogMessages();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].Message, "Event Buy. Time: 1500 ms");
    EXPECT_EQ(lines[0].Color, glm::vec4(0, 1, 1, 1)) << "cyan when no colour is given";
    EXPECT_TRUE(lines[0].Bold);
    EXPECT_EQ(ScreenMessageController::RunningDecorators(), 1u);

    // The first stop removed the stopwatch, so its name is now unknown. That is told in the log
    // and adds no line to the screen.
    ScreenMessageController::StopTimeDecorator("Buy");
    EXPECT_TRUE(log.Contains("Decorator Buy not found!"));
    EXPECT_EQ(ScreenMessageController::LogMessages().size(), 1u) << "nothing new on screen";

    // 19.5 s after the start, just short of the 20 s limit; the next 0.6 s passes it. The wall
    // clock is not moved here, so the limit runs on frame time.
    Seconds(18.0f);
    EXPECT_EQ(ScreenMessageController::RunningDecorators(), 1u);
    EXPECT_FALSE(log.Contains("Decorator Never timeout and clear"));
    Seconds(0.6f);
    EXPECT_EQ(ScreenMessageController::RunningDecorators(), 0u) << "20 s after its start";
    EXPECT_TRUE(log.Contains("Decorator Never timeout and clear"));
    EXPECT_FALSE(log.Contains("Decorator Buy timeout and clear")) << "the stopped one ended quietly";
}

TEST_F(OverlayTest, WithTheSwitchOffOnlyTheCounterAndTheButtonShow) {
    ScreenMessageController* overlay = Overlay(true, false);
    Log::Capture log;
    ScreenMessageController::ScreenLog("hidden");
    ScreenMessageController::StartTimeDecorator("T");
    ScreenMessageController::StopTimeDecorator("T");
    // With showDebug off the static calls do nothing: no line is kept and no stopwatch starts.
    // Stopping returns before it looks for the name, so the log stays empty too.
    EXPECT_TRUE(ScreenMessageController::LogMessages().empty());
    EXPECT_EQ(ScreenMessageController::RunningDecorators(), 0u);
    EXPECT_TRUE(log.lines().empty()) << "not even the not-found line";
    RecordingGui gui = Draw(*overlay);
    EXPECT_EQ(gui.labels.size(), 1u);
    EXPECT_EQ(gui.buttons.size(), 1u);
}

TEST_F(OverlayTest, ItsKeyHidesAndShowsTheOverlay) {
    ScreenMessageController* overlay = Overlay(false);
    // With showGUI off even the counter and the pause button are left out.
    EXPECT_TRUE(Draw(*overlay).labels.empty());
    EXPECT_TRUE(Draw(*overlay).buttons.empty());
    Input::InjectKeyPress(overlay->toggleKey);
    Frames(1);
    // Closes the input frame, so the frame stepped further down does not see the same press again
    // and hide the overlay.
    Input::EndFrame();
    EXPECT_TRUE(overlay->showGUI);
    EXPECT_EQ(Draw(*overlay).buttons.size(), 1u);
    Frames(1);
    Input::InjectKeyPress(overlay->toggleKey);
    Frames(1);
    EXPECT_FALSE(overlay->showGUI);
    EXPECT_TRUE(Draw(*overlay).labels.empty());
}
