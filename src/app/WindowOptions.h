// How the windowed game is started: size, frame pacing, screenshot run and the scene to build.
#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>
#include "platform/input/Key.h"

class Scene;

struct WindowOptions {
    int width = 540;
    int height = 960;
    std::string title = "Coinstack";
    // With a path: run `frames` frames, write the last one as a PNG and exit.
    std::filesystem::path screenshotPath;
    // Frames to run before exiting (0 = until the window is closed).
    int frames = 0;
    // No frame-rate limiter (benchmarks).
    bool uncapped = false;
    // Writes one line per frame: frame number, frame milliseconds (work, before the limiter's
    // sleep), and at exit a summary line over the frames after the first 30 (warm-up).
    std::filesystem::path frameTimesPath;
    // Keys pressed for one frame at the given frame numbers, as a player would (benchmarks use
    // the development keys this way).
    std::vector<std::pair<int, Key>> keyPresses;
    // Game assets (fonts are built from the texts found there).
    std::filesystem::path assetsDir;
    // Builds the game world into the scene; empty = the renderer's own test scene.
    std::function<void(Scene&)> sceneBuilder;
    // Immediate-mode (ImGui) windows drawn over the game each frame: the debug overlay.
    std::function<void()> overlay;
    // The renderer's test scene even with a builder (smoke tests; COINSTACK_TEST_SCENE=1).
    bool testScene = false;
    // "auto" (planar shadows and per-vertex light on software rasterisers, else shadow maps and
    // per-pixel light), "high" (shadow maps and per-pixel light everywhere) or "low" (the cheap
    // path everywhere). COINSTACK_RENDER_QUALITY sets it when left at "auto".
    std::string quality = "auto";
    // Where the game is recorded as it is played (a replay file; empty = not recorded).
    std::filesystem::path recordPath;
    // Written when the window closes: the game's state as JSON, as a replay of the recording writes it.
    std::filesystem::path dumpPath;
    // The seed given on the command line, noted in the replay and the dump.
    std::optional<int> seed;
};

// Opens the window and plays until it is closed; returns the process exit code.
int RunWindowedGame(const WindowOptions& options);
