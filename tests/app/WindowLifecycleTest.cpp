/*
 * Applies sequences of window changes to a WindowLifecycle and records, as one letter each, the
 * pause, focus and quit events that Application raises. Each case compares that string, and the
 * paused, minimised and quit flags left at the end, with its expected values.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "app/WindowLifecycle.h"
#include "platform/Application.h"

namespace {

using Change = WindowLifecycle::Change;

struct Case {
    const char* name;
    std::vector<Change> changes;
    const char* notices;  // P pause, R resume, f focus lost, F focus gained, Q quit
    bool paused;
    bool minimised;
};

}  // namespace

TEST(WindowLifecycle, WindowChangesPauseResumeAndQuitTheApp) {
    // The order of letters counts: losing the focus gives f before P, gaining it gives F before R.
    // In FocusLost, Minimised, Restored the result is just "fP": the game is already paused when
    // minimised, and restoring does not resume it while the focus is away.
    const Case cases[] = {
        {"focus lost then back", {Change::FocusLost, Change::FocusGained}, "fPFR", false, false},
        {"minimised then restored", {Change::Minimised, Change::Restored}, "PR", false, false},
        // Minimising takes the focus too; the game stays paused until it is on screen again.
        {"minimised, focus back while hidden",
         {Change::Minimised, Change::FocusLost, Change::FocusGained},
         "PfF",
         true,
         true},
        {"restored behind another window", {Change::FocusLost, Change::Minimised, Change::Restored}, "fP", true, false},
        {"restored, then focused",
         {Change::FocusLost, Change::Minimised, Change::Restored, Change::FocusGained},
         "fPFR",
         false,
         false},
        {"repeats say nothing", {Change::FocusLost, Change::FocusLost, Change::Minimised}, "fP", true, true},
        {"closed", {Change::Closed, Change::Closed}, "Q", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Application::Reset();
        std::string heard;
        // The handlers hold a reference to heard, which dies at the end of this pass, so they must
        // not outlive it. Application is shared by the whole process and is therefore reset before
        // each case and after the last.
        Application::OnApplicationPause += [&](bool p) { heard += p ? "P" : "R"; };
        Application::OnApplicationFocus += [&](bool f) { heard += f ? "F" : "f"; };
        Application::OnApplicationQuit += [&] { heard += "Q"; };
        WindowLifecycle lifecycle;
        for (Change change : c.changes) lifecycle.Apply(change);
        EXPECT_EQ(heard, c.notices);
        EXPECT_EQ(Application::isPaused(), c.paused);
        EXPECT_EQ(lifecycle.minimised(), c.minimised);
        // The expected quit flag is derived from the notices: a case with a Q in its string must
        // end with a quit requested.
        EXPECT_EQ(Application::isQuitRequested(), std::string(c.notices).find('Q') != std::string::npos);
    }
    Application::Reset();
}
