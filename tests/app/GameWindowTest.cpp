#include <gtest/gtest.h>
#include <SDL2/SDL.h>
#include <vector>
#include "app/GameWindow.h"
#include "platform/Application.h"
#include "platform/Log.h"
#include "platform/Time.h"

namespace {

void PushWindowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    SDL_PushEvent(&e);
}

}  // namespace

// The real window loop, fed the focus changes a desktop sends: out of focus the game is paused
// and stands still (the pause notice alone, which saves, is not enough), back in focus it goes on.
TEST(GameWindow, OutOfFocusTheGameStandsStill) {
    Application::Reset();
    Log::Capture quiet;
    constexpr int kLoseAt = 10, kGainAt = 22, kFrames = 34;
    struct Seen {
        float time;
        long long frames;
        bool paused;
    };
    std::vector<Seen> seen;
    WindowOptions o;
    o.width = 90;
    o.height = 160;
    o.frames = kFrames;
    o.testScene = true;
    o.overlay = [&] {
        seen.push_back({Time::time(), Time::frameCount(), Application::isPaused()});
        if (seen.size() == kLoseAt) PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
        if (seen.size() == kGainAt) PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    };
    GameWindow window(o);
    ASSERT_EQ(window.Run(), 0);
    ASSERT_EQ(seen.size(), static_cast<std::size_t>(kFrames));
    for (std::size_t i = 1; i < seen.size(); ++i) {
        SCOPED_TRACE(i);
        const bool out = i >= kLoseAt && i < kGainAt;
        EXPECT_EQ(seen[i].paused, out);
        if (out) {
            EXPECT_EQ(seen[i].time, seen[i - 1].time);
            EXPECT_EQ(seen[i].frames, seen[i - 1].frames);
        } else {
            EXPECT_GT(seen[i].time, seen[i - 1].time);
            EXPECT_EQ(seen[i].frames, seen[i - 1].frames + 1);
        }
    }
    Application::Reset();
}
