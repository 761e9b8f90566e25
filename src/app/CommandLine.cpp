#include "app/CommandLine.h"
#include <CLI/CLI.hpp>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>
#include "app/GameRuntime.h"
#include "app/GameScenarioHost.h"
#include "app/HeadlessClock.h"
#include "content/DefaultWorld.h"
#include "app/HeadlessRunner.h"
#include "app/SaveTool.h"
#include "app/SettingsTool.h"
#include "services/GameSettingsLoader.h"
#include "app/WindowOptions.h"
#include "platform/Application.h"
#include "platform/DataFolder.h"
#include "platform/FrameDriver.h"
#include "platform/Scene.h"
#include "platform/Time.h"

namespace {

int RunHeadlessFrames(int frames, std::optional<DateTime> clockStart) {
    Scene scene;
    Scene::SetCurrent(&scene);
    {
        FrameDriver driver(scene);
        const HeadlessClock clock(clockStart, [] { return static_cast<double>(Time::unscaledTime()); });
        GameRuntime::BuildScene(scene, driver);
        driver.Run(frames);
        // The save and other quit handlers run while the scene is still whole.
        Application::Quit();
    }
    Scene::SetCurrent(nullptr);
    return 0;
}

}  // namespace

int RunCommandLine(int argc, char** argv) {
    // The default world is what the window and the scripts play.
    GameRuntime::SetWorldBuilder(&BuildDefaultWorld);
    SetScenarioHostFactory(&GameScenarioHost::Create);
    // "coinstack settings ..." is a tool of its own with its own arguments.
    if (argc >= 2 && std::string(argv[1]) == "settings")
        return RunSettingsTool(std::vector<std::string>(argv + 2, argv + argc));
    if (argc >= 2 && std::string(argv[1]) == "save") return RunSaveTool(std::vector<std::string>(argv + 2, argv + argc));
    CLI::App app{"Coinstack: a 3D idle-arcade crypto-mining game", "coinstack"};
    app.set_version_flag("--version", std::string("coinstack ") + COINSTACK_VERSION);
    bool headless = false;
    int frames = -1;
    app.add_flag("--headless", headless, "Run without a window (tests, scripts, benchmarks)");
    app.add_option("--frames", frames, "Run this many frames, then exit")->check(CLI::NonNegativeNumber);
    HeadlessOptions script;
    int seed = 0;
    app.add_option("--script", script.scriptPath, "Play a scenario script (with --headless; see docs/scenarios.md)");
    app.add_option("--dump", script.dumpPath, "Write the game state as JSON here when the script ends");
    auto* seedOption = app.add_option("--seed", seed, "Seed of the game's random numbers");
    app.add_option("--data-dir", script.dataDir, "Folder for the save file, the log and caches");
    std::string clockText;
    app.add_option("--clock", clockText,
                   "Start the game's clock here in a headless run (local time; saves are stamped and offline "
                   "production measured by it)")
        ->type_name(HeadlessClock::kFormat)
        ->check(CLI::Validator(
            [](std::string& text) {
                std::string why;
                return HeadlessClock::Parse(text, why) ? std::string() : why;
            },
            ""));
    std::string settingsUrl;
    app.add_option("--settings-url", settingsUrl, "Fetch the remote settings document from this http(s) address");
    WindowOptions window;
    app.add_option("--width", window.width, "Window width in pixels (the game keeps its portrait aspect)")
        ->check(CLI::PositiveNumber);
    app.add_option("--height", window.height, "Window height in pixels")->check(CLI::PositiveNumber);
    app.add_option("--screenshot", window.screenshotPath, "Write the last frame (see --frames) as a PNG and exit");
    app.add_flag("--uncapped", window.uncapped, "Draw as fast as possible instead of 30 frames per second");
    app.add_option("--frame-times", window.frameTimesPath, "Write per-frame milliseconds and a summary here at exit");
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "coinstack: %s\nRun 'coinstack --help' for the options.\n", e.what());
        return 2;
    }
    if (seedOption->count() > 0) script.seed = seed;
    if (!clockText.empty()) {
        if (!headless) {
            std::fprintf(stderr, "coinstack: --clock needs --headless\n");
            return 2;
        }
        std::string why;
        script.clock = HeadlessClock::Parse(clockText, why);
    }
    if (!settingsUrl.empty()) {
        std::string why;
        if (!GameSettingsLoader::IsAcceptedUrl(settingsUrl, why)) {
            std::fprintf(stderr, "coinstack: --settings-url: %s\n", why.c_str());
            return 2;
        }
    }
    GameRuntimeOptions runtime;
    runtime.dataDir = script.dataDir;
    runtime.settingsUrl = settingsUrl;
    runtime.seed = script.seed;
    GameRuntime::Configure(runtime);
    if (!script.scriptPath.empty()) {
        if (!headless) {
            std::fprintf(stderr, "coinstack: --script needs --headless\n");
            return 2;
        }
        return RunHeadlessScript(script);
    }
    if (headless) return RunHeadlessFrames(frames < 0 ? 1 : frames, script.clock);
    window.frames = frames < 0 ? (window.screenshotPath.empty() ? 0 : 1) : frames;
    window.assetsDir = std::filesystem::path(COINSTACK_SOURCE_DIR) / "assets";
    if (GameRuntime::HasWorldBuilder())
        window.sceneBuilder = [](Scene& scene) { GameRuntime::BuildScene(scene, *FrameDriver::Current()); };
    return RunWindowedGame(window);
}
