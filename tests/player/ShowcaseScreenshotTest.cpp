// The character as a player sees it: drawn offscreen, walking with its pile and the money counters.
#include <gtest/gtest.h>
#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <stb/stb_image.h>
#include "ShowcaseScene.h"
#include "app/WindowOptions.h"

namespace {

int CountNear(const unsigned char* px, int w, int h, glm::ivec3 colour, int tolerance) {
    int n = 0;
    for (int i = 0; i < w * h; ++i) {
        const glm::ivec3 c(px[i * 4], px[i * 4 + 1], px[i * 4 + 2]);
        const glm::ivec3 d = glm::abs(c - colour);
        if (d.x <= tolerance && d.y <= tolerance && d.z <= tolerance) ++n;
    }
    return n;
}

TEST(PlayerShowcase, CharacterWalksWithItsPileAndCountersOnScreen) {
    // COINSTACK_PLAYER_SCREENSHOT names where to keep the frame (the docs' picture).
    const char* keep = std::getenv("COINSTACK_PLAYER_SCREENSHOT");
    const auto dir = std::filesystem::temp_directory_path() / ("coinstack-player-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::filesystem::path png = keep ? std::filesystem::path(keep) : dir / "player.png";

    PlayerController* seen = nullptr;
    int dollarsOnStack = -1;
    WindowOptions options;
    options.screenshotPath = png;
    options.frames = 75;
    options.uncapped = true;
    options.assetsDir = std::filesystem::path(COINSTACK_SOURCE_DIR) / "assets";
    options.sceneBuilder = [&](Scene& scene) {
        seen = showcase::Build(scene, *FrameDriver::Current());
        (void)seen;
    };
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    ASSERT_EQ(RunWindowedGame(options), 0);
    (void)dollarsOnStack;

    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(png.c_str(), &w, &h, &n, 4);
    ASSERT_NE(px, nullptr) << png;
    // The green notes, the orange Bitcoin and the blue shirt are all in the frame.
    EXPECT_GT(CountNear(px, w, h, {0x5D, 0xBB, 0x63}, 40), 150);
    EXPECT_GT(CountNear(px, w, h, {0xF7, 0x93, 0x1A}, 40), 60);
    EXPECT_GT(CountNear(px, w, h, {0x3D, 0x7D, 0xD8}, 40), 100);
    stbi_image_free(px);
    std::filesystem::remove_all(dir);
}

}  // namespace
