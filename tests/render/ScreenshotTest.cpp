/*
 * Checks how Screenshot writes and names PNG files, then runs the built program and judges the
 * picture it saves. RunOffscreen starts the binary through the shell with its settings in the
 * environment, waits for it to end and passes the file to ExpectDrawnFrame. That function loads
 * the PNG and measures its size, colours and brightness and does not compare it with a stored
 * picture, so small rendering differences pass. A frame made elsewhere can go through the same
 * check by way of COINSTACK_SMOKE_PNG.
 */
#include <gtest/gtest.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <glm/glm.hpp>
#include <stb/stb_image.h>
#include "app/Screenshot.h"

namespace {

// The process id keeps test runs going on at the same time apart. An existing directory is emptied
// first, so files from before cannot influence numbering or be taken for a new frame.
std::filesystem::path TempDir(const char* name) {
    auto p = std::filesystem::temp_directory_path() / ("coinstack-render-" + std::to_string(::getpid())) / name;
    std::filesystem::remove_all(p);
    std::filesystem::create_directories(p);
    return p;
}

// Pixels are stored row by row from the top, four bytes each.
struct Image {
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgba;
    glm::ivec3 At(int x, int y) const {
        // In an image 2 wide, pixel (1, 1) starts at byte (1 * 2 + 1) * 4 = 12. There is no range
        // check, so x and y must lie inside the image.
        const std::size_t i =
            (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2]};
    }
};

bool Load(const std::filesystem::path& p, Image& img) {
    int n = 0;
    // Asks for four channels whatever the file holds, so the size computed below and the index in
    // At are right for any PNG; n receives the file's own channel count.
    unsigned char* data = stbi_load(p.c_str(), &img.w, &img.h, &n, 4);
    if (!data) return false;
    img.rgba.assign(data, data + static_cast<std::size_t>(img.w) * static_cast<std::size_t>(img.h) * 4);
    stbi_image_free(data);
    return true;
}

int CountNear(const Image& img, glm::ivec3 colour, int tolerance) {
    int n = 0;
    for (int y = 0; y < img.h; ++y)
        for (int x = 0; x < img.w; ++x) {
            // Each channel is compared separately, so a colour that is off in just one channel
            // does not count.
            const glm::ivec3 d = glm::abs(img.At(x, y) - colour);
            if (d.x <= tolerance && d.y <= tolerance && d.z <= tolerance) ++n;
        }
    return n;
}

// A drawn frame of the test scene: many colours, no colour covering most of it, the scene's
// bright props and the canvas's orange button present, and a 3D area that is not the bars' black.
void ExpectDrawnFrame(const std::filesystem::path& png, bool testScene) {
    Image img;
    // Returns from this function alone when loading fails; the caller goes on and can still remove
    // its directory.
    ASSERT_TRUE(Load(png, img)) << png;
    EXPECT_EQ(img.w, 540);
    EXPECT_EQ(img.h, 960);
    std::map<int, int> histogram;
    for (int y = 0; y < img.h; y += 2)
        for (int x = 0; x < img.w; x += 2) {
            // Reduces each channel from 0-255 to 0-31, so near shades share a bin, and the next
            // line packs the three into 15 bits as the key.
            const glm::ivec3 c = img.At(x, y) / 8;
            ++histogram[(c.x << 10) | (c.y << 5) | c.z];
        }
    int biggest = 0;
    for (auto& [k, v] : histogram) biggest = std::max(biggest, v);
    // Every second pixel in both directions: 270 x 480 = 129600 samples, so the most common colour
    // must stay under 77760.
    const int samples = (img.w / 2) * (img.h / 2);
    EXPECT_GT(histogram.size(), 150u) << "shaded, not flat";
    EXPECT_LT(biggest, samples * 6 / 10) << "no colour covers most of the frame";
    if (testScene) {
        EXPECT_GT(CountNear(img, {0xF4, 0xA2, 0x61}, 6), 2000) << "the canvas button";
    }
    EXPECT_EQ(CountNear(img, {13, 13, 18}, 2), 0) << "no letterbox bars at the game's own size";
    // The middle column, a third of the way down. A sum above 150 means an average above 50 per
    // channel.
    const glm::ivec3 mid = img.At(img.w / 2, img.h / 3);
    EXPECT_GT(mid.x + mid.y + mid.z, 150) << "the 3D view is lit";
}

}  // namespace

TEST(Screenshot, WritesATopDownPng) {
    const auto dir = TempDir("png");
    // 2 x 2, bottom-up rows: the bottom row red, the top row blue.
    const std::vector<std::uint8_t> pixels = {255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 255, 255};
    std::string error;
    // The "sub" directory does not exist yet, so WritePng has to create it.
    ASSERT_TRUE(Screenshot::WritePng(dir / "sub" / "a.png", 2, 2, pixels, error)) << error;
    Image img;
    ASSERT_TRUE(Load(dir / "sub" / "a.png", img));
    EXPECT_EQ(img.At(0, 0), glm::ivec3(0, 0, 255)) << "first PNG row is the top";
    EXPECT_EQ(img.At(1, 1), glm::ivec3(255, 0, 0));
    // A 4 x 4 image needs 64 bytes and only 16 are given; the error must name the file.
    EXPECT_FALSE(Screenshot::WritePng(dir / "b.png", 4, 4, pixels, error)) << "too few pixels";
    EXPECT_NE(error.find("b.png"), std::string::npos);
    std::filesystem::remove_all(dir.parent_path());
}

TEST(Screenshot, NumberedNamesSkipExistingFiles) {
    const auto dir = TempDir("numbered");
    const auto first = Screenshot::NextPath(dir, 540, 960, "Game");
    // The name is matched literally, spelling included.
    EXPECT_EQ(first.filename(), "Sreenshot01_540x960__SceneIDGame.png");
    // Puts a file under the first name, so number 01 is taken and the next call must move on to
    // 02.
    std::ofstream(first).put('x');
    EXPECT_EQ(Screenshot::NextPath(dir, 540, 960, "Game").filename(), "Sreenshot02_540x960__SceneIDGame.png");
    std::filesystem::remove_all(dir.parent_path());
}

namespace {
void RunOffscreen(const char* name, const char* env, bool testScene, const char* quality) {
    const auto dir = TempDir(name);
    const auto png = dir / "frame.png";
    // Variables set in front of the command apply to this one run. Paths stand in single quotes so
    // that spaces do not split them, and the data directory lies inside the emptied one, so no
    // saved state is carried in.
    const std::string cmd = std::string("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy COINSTACK_QUIET=1 ") + env +
                            " COINSTACK_RENDER_QUALITY=" + quality + " '" + COINSTACK_BINARY + "' --screenshot '" +
                            png.string() + "' --frames 120 --data-dir '" + (dir / "data").string() + "'";
    // A run that fails ends the check here, before a picture is looked for.
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    ExpectDrawnFrame(png, testScene);
    std::filesystem::remove_all(dir);
}
}  // namespace

TEST(WindowSmoke, OffscreenRunDrawsTheTestScene) {
    // Both quality levels must pass the same limits, each in a directory of its own.
    RunOffscreen("smoke-low", "COINSTACK_TEST_SCENE=1", true, "low");
    RunOffscreen("smoke-high", "COINSTACK_TEST_SCENE=1", true, "high");
}

// Whatever world the game builds (the test scene until one is installed) draws a lit frame.
TEST(WindowSmoke, OffscreenRunDrawsTheGame) { RunOffscreen("smoke-game", "", false, "auto"); }

// The same check on a frame made elsewhere (the Xvfb run of tests.cmake passes its file).
TEST(WindowSmoke, GivenScreenshotIsADrawnFrame) {
    const char* png = std::getenv("COINSTACK_SMOKE_PNG");
    // Without the variable there is no picture to judge, so the test is skipped and not failed.
    if (!png) GTEST_SKIP() << "COINSTACK_SMOKE_PNG not set";
    ExpectDrawnFrame(png, true);
}
