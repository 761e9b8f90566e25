/*
 * Turns the program's arguments into one run and returns its exit code. A first word naming a tool
 * hands the rest of the arguments to that tool; otherwise CLI11 fills the option variables, and
 * the checks after parsing refuse combinations that do not fit together. What is left goes one of
 * four ways: a replay, a headless script, a number of headless frames or the window. The replay
 * branches off before GameRuntime::Configure is called here, while the other three need it to
 * succeed first. Refused arguments give exit code 2.
 */
#include "app/CommandLine.h"
#include <CLI/CLI.hpp>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <fmt/format.h>
#include <optional>
#include <string>
#include <vector>
#include "platform/input/Key.h"
#include "app/GameRuntime.h"
#include "app/GameScenarioHost.h"
#include "app/HeadlessClock.h"
#include "content/DefaultWorld.h"
#include "app/HeadlessRunner.h"
#include "app/ReplayPlayer.h"
#include "app/SaveTool.h"
#include "app/SettingsTool.h"
#include "app/SimulateTool.h"
#include "app/SoundsTool.h"
#include "services/GameSettingsLoader.h"
#include "app/WindowOptions.h"
#include "platform/Application.h"
#include "platform/DataFolder.h"
#include "platform/FastForward.h"
#include "platform/FrameDriver.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/NetworkReachability.h"
#include "platform/Time.h"

namespace {

// Plays the default world for a fixed number of frames. Returns 2 when the sound output cannot be
// started, 1 when it cannot be finished and 0 otherwise.
int RunHeadlessFrames(int frames, std::optional<DateTime> clockStart, const std::string& audioOut) {
    if (!StartAudioOut(audioOut)) return 2;
    Scene scene;
    Scene::SetCurrent(&scene);
    {
        // The inner block ends the driver and the clock while the scene they work with still
        // exists and is still the current one.
        FrameDriver driver(scene);
        // The clock is driven by the game's unscaled time, not by the machine's, and clockStart
        // may be empty when --clock was not given.
        const HeadlessClock clock(clockStart, [] { return static_cast<double>(Time::unscaledTime()); });
        // A run without a window plays the same on any machine, as a script does.
        NetworkReachability::SetOverride(true);
        GameRuntime::BuildScene(scene, driver);
        driver.Run(frames);
        // The save and other quit handlers run while the scene is still whole.
        Application::Quit();
    }
    Scene::SetCurrent(nullptr);
    // The sound file is finished only after the quit handlers have run and the driver is gone.
    return FinishAudioOut(audioOut) ? 0 : 1;
}

// Every windowed game is recorded (a bug report carries the replay so far); the previous
// game's recording is kept beside it, as the log is.
std::filesystem::path DefaultRecording() {
    // Only one older recording is kept: the rename replaces an existing last.replay.1. Errors go
    // into ec and are ignored, so a failed rename does not keep the game from starting.
    const std::filesystem::path path = DataFolder::Path() / "last.replay";
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) std::filesystem::rename(path, path.string() + ".1", ec);
    return path;
}

// Used below only as a ratio, 9 to 16, when one side of the window is given without the other.
constexpr int kDefaultWidth = 540, kDefaultHeight = 960;
constexpr int kMinWindowSide = 64, kMaxWindowSide = 8192;

// Shown under the options by --help. The tools are dispatched by hand in RunCommandLine and CLI11
// knows nothing of them, so a new tool has to be added in both places.
constexpr const char* kTools =
    "Tools (each prints its own usage with --help):\n"
    "  coinstack settings check FILE [--complete]   check a settings document (exit 1 on problems)\n"
    "  coinstack settings dump [--settings-url URL] [--data-dir DIR] [--local FILE]\n"
    "                                               the merged settings the game would play with\n"
    "  coinstack save inspect FILE                  a save file as JSON\n"
    "  coinstack save convert IN OUT                read a save and write it back\n"
    "  coinstack sounds export DIR                  write the game's sounds as WAV files\n"
    "  coinstack simulate --hours H [--policy NAME] [--ads always|never|P] [--sweep FILE] ...\n"
    "                                               the autopilot plays H game hours; pacing table and chart\n";

// A whole number in [low, high], said in plain words when the value is not one.
CLI::Validator WholeNumber(long long low, long long high) {
    // An open top (--frames) reads better without the ten-digit limit.
    const bool openTop = high == INT_MAX && low >= 0;
    // A seed also ends at INT_MAX but may be negative, so it gets the form with both limits.
    const std::string range = openTop ? fmt::format("a whole number of at least {}", low)
                                      : fmt::format("a whole number from {} to {}", low, high);
    // The limits and the text are captured by value, because the validator outlives this call.
    return CLI::Validator(
        [low, high, range](std::string& value) -> std::string {
            long long n = 0;
            const char* end = value.data() + value.size();
            // The whole text must be used up: "12x" stops at the x and is refused. An empty text
            // stops at its end too, which is why the error code is tested as well.
            const auto [stop, ec] = std::from_chars(value.data(), end, n);
            const bool whole = stop == end && ec != std::errc::invalid_argument;
            if (!whole) return fmt::format("'{}' is not a whole number; give {}", value, range);
            // Twenty nines are still a whole number, only too large for n; from_chars reports that
            // apart, so the user reads "out of range" and not "not a whole number".
            if (ec == std::errc::result_out_of_range || n < low || n > high)
                return fmt::format("{} is out of range; give {}", value, range);
            // For CLI11 an empty string means the value is accepted.
            return {};
        },
        openTop ? fmt::format("{} or more", low) : fmt::format("{} to {}", low, high));
}

}  // namespace

int RunCommandLine(int argc, char** argv) {
    // The default world is what the window and the scripts play.
    GameRuntime::SetWorldBuilder(&BuildDefaultWorld);
    // Both hooks are set before the tools are dispatched, so that a tool that plays the game finds
    // them too.
    SetScenarioHostFactory(&GameScenarioHost::Create);
    // "coinstack settings ..." is a tool of its own with its own arguments.
    if (argc >= 2 && std::string(argv[1]) == "settings")
        return RunSettingsTool(std::vector<std::string>(argv + 2, argv + argc));
    // argv + 2 skips the program's name and the tool's word.
    if (argc >= 2 && std::string(argv[1]) == "save")
        return RunSaveTool(std::vector<std::string>(argv + 2, argv + argc));
    if (argc >= 2 && std::string(argv[1]) == "sounds")
        return RunSoundsTool(std::vector<std::string>(argv + 2, argv + argc));
    if (argc >= 2 && std::string(argv[1]) == "simulate")
        return RunSimulateTool(std::vector<std::string>(argv + 2, argv + argc));
    // Options start with a dash, so any other first argument, even an empty one, is taken for a
    // mistyped tool. Later stray words are left to CLI11, which reports them as parse errors.
    if (argc >= 2 && argv[1][0] != '-') {
        std::fprintf(stderr,
                     "coinstack: unknown command '%s'. The tools are 'coinstack settings', 'coinstack save', "
                     "'coinstack sounds' and 'coinstack simulate';\n"
                     "'coinstack --help' lists them with the game's options.\n",
                     argv[1]);
        return 2;
    }
    CLI::App app{"Coinstack: a 3D idle-arcade crypto-mining game", "coinstack"};
    app.set_version_flag("--version", std::string("coinstack ") + COINSTACK_VERSION);
    app.footer(kTools);
    bool headless = false;
    // -1 stands for "not given", which must differ from 0: a headless run plays one frame without
    // the option and none with --frames 0.
    int frames = -1;
    app.add_flag("--headless", headless, "Run without a window (tests, scripts, benchmarks)");
    app.add_option("--frames", frames, "Run this many frames, then exit")->check(WholeNumber(0, INT_MAX));
    HeadlessOptions script;
    // Every int is a valid seed, so no value can mean "not given"; the option's count tells that
    // after parsing.
    int seed = 0;
    app.add_option("--script", script.scriptPath, "Play a scenario script (with --headless; see docs/scenarios.md)");
    app.add_option("--dump", script.dumpPath,
                   "Write the game state as JSON here when the script, the replay or the windowed game ends");
    auto* seedOption =
        app.add_option("--seed", seed, "Seed of the game's random numbers")->check(WholeNumber(INT_MIN, INT_MAX));
    bool fastForward = false;
    app.add_flag(
        "--fast-forward", fastForward,
        "Leave out what only the eye sees (spinning props) in a headless run; the state is the same");
    app.add_option("--data-dir", script.dataDir, "Folder for the save file, the log (coinstack.log) and caches");
    app.add_option(
        "--audio-out", script.audioOutPath,
        "Write the run's sound as a WAV file (48 kHz, stereo, 16-bit), mixed in game time (with --headless)");
    // The text is parsed twice: here by the check, so that a bad value is reported like any other
    // parse error, and again below to get the value itself.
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
    bool verbose = false;
    app.add_flag("--verbose", verbose,
                 "Show the game's diagnostic lines on the terminal too (the log file has them always)");
    WindowOptions window;
    // The option pointers are kept to learn later which of the two sides was given.
    auto* widthOption =
        app.add_option("--width", window.width, "Window width in pixels (alone, the height keeps the portrait aspect)")
            ->check(WholeNumber(kMinWindowSide, kMaxWindowSide));
    auto* heightOption = app.add_option("--height", window.height,
                                        "Window height in pixels (alone, the width keeps the portrait aspect)")
                             ->check(WholeNumber(kMinWindowSide, kMaxWindowSide));
    app.add_option("--screenshot", window.screenshotPath, "Write the last frame (see --frames) as a PNG and exit");
    app.add_flag("--uncapped", window.uncapped, "Draw as fast as possible instead of 30 frames per second");
    app.add_option("--frame-times", window.frameTimesPath, "Write per-frame milliseconds and a summary here at exit");
    std::vector<std::string> presses;
    app.add_option("--press", presses, "Press a key for one frame at a frame number, as KEY@FRAME (repeatable)")
        ->check([](const std::string& text) -> std::string {
            // Split at the last @, here and again when the presses are stored; the two must stay
            // alike.
            const auto at = text.rfind('@');
            if (at == std::string::npos || !KeyFromName(text.substr(0, at)))
                return "expected KEY@FRAME with a key name such as R or F3";
            const std::string frame = text.substr(at + 1);
            // At most nine digits are let through, so the largest frame is 999999999, which fits
            // an int and cannot overflow std::stoi below.
            if (frame.empty() || frame.size() > 9 || frame.find_first_not_of("0123456789") != std::string::npos)
                return "the frame must be a whole number from 0";
            return {};
        });
    std::string recordPath, replayPath;
    app.add_option("--record", recordPath,
                   "Record the windowed game into this replay file (without it: last.replay in the data folder)");
    app.add_option("--replay", replayPath,
                   "Play a recorded game again without a window (with --dump: the state the window wrote)");
    // Help and version requests reach us as exceptions derived from ParseError, so their handlers
    // have to stand before the general one. For them app.exit prints the text and gives 0.
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "coinstack: %s\nRun 'coinstack --help' for the options and tools.\n", e.what());
        return 2;
    }
    if (verbose) Log::SetVerbose(true);
    for (const std::string& press : presses) {
        const auto at = press.rfind('@');
        // The check on --press has already proved both halves, so the key can be dereferenced and
        // the number converted without another test. F3@120 becomes the pair of 120 and F3.
        window.keyPresses.emplace_back(std::stoi(press.substr(at + 1)), *KeyFromName(press.substr(0, at)));
    }
    // Given without --headless, the flag has no effect.
    if (fastForward && headless) FastForward::SetEnabled(true);
    // Left unset without --seed, so that the code taking the options can tell a seed of 0 from
    // none.
    if (seedOption->count() > 0) script.seed = seed;
    // A width of 720 alone gives 720 * 960 / 540 = 1280; a width of 1000 gives 1777.8, rounded to
    // 1778. With both sides given neither branch runs, and the window may have any shape.
    if (widthOption->count() > 0 && heightOption->count() == 0)
        window.height =
            static_cast<int>(std::lround(window.width * static_cast<double>(kDefaultHeight) / kDefaultWidth));
    // The same the other way round: a height of 1920 alone gives a width of 1080.
    if (heightOption->count() > 0 && widthOption->count() == 0)
        window.width =
            static_cast<int>(std::lround(window.height * static_cast<double>(kDefaultWidth) / kDefaultHeight));
    if (!script.audioOutPath.empty() && !headless) {
        std::fprintf(stderr,
                     "coinstack: --audio-out needs --headless (the window plays its sound on the audio device)\n");
        return 2;
    }
    if (!clockText.empty()) {
        if (!headless) {
            std::fprintf(stderr, "coinstack: --clock needs --headless\n");
            return 2;
        }
        std::string why;
        script.clock = HeadlessClock::Parse(clockText, why);
    }
    if (!replayPath.empty()) {
        // The replay carries its own start: seed, clock, settings and save.
        const char* clash = !script.scriptPath.empty() ? "--script"
                            : !recordPath.empty()      ? "--record"
                            : seedOption->count() > 0  ? "--seed"
                            : !clockText.empty()       ? "--clock"
                            : !settingsUrl.empty()     ? "--settings-url"
                                                       : nullptr;
        // Only the first clash in the order above is named, even when several were given.
        if (clash) {
            std::fprintf(stderr, "coinstack: --replay plays the recorded start; %s cannot be given with it\n", clash);
            return 2;
        }
        // Only these three values go on to the replay; a frame count or window size given beside
        // it is not passed along.
        return ReplayPlayer::Run({replayPath, script.dumpPath, script.dataDir});
    }
    if (!recordPath.empty() && headless) {
        std::fprintf(stderr, "coinstack: --record records the windowed game; a headless run is already repeatable\n");
        return 2;
    }
    // Tested before the runtime is configured, so a refused address ends the run before any of the
    // options take effect there.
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
    // Has to come before anything that plays the game, and before DefaultRecording, which asks for
    // the data folder that --data-dir may have chosen.
    if (!GameRuntime::Configure(runtime)) {
        std::fprintf(stderr,
                     "coinstack: the game could keep nothing there; give a writable folder with --data-dir DIR\n");
        return 1;
    }
    if (!script.scriptPath.empty()) {
        if (!headless) {
            std::fprintf(stderr, "coinstack: --script needs --headless\n");
            return 2;
        }
        // The script gets its whole set of options, with the dump path, clock and sound file;
        // --frames plays no part in it.
        return RunHeadlessScript(script);
    }
    if (headless) return RunHeadlessFrames(frames < 0 ? 1 : frames, script.clock, script.audioOutPath);
    // A screenshot without --frames needs just one frame, so 1 is used; with neither option the
    // value is 0. A given number is taken as it is.
    window.frames = frames < 0 ? (window.screenshotPath.empty() ? 0 : 1) : frames;
    window.dumpPath = script.dumpPath;
    window.seed = script.seed;
    // Keys pressed by --press are the game's own, not the player's: a recording of them would not replay.
    if (!presses.empty() && !recordPath.empty()) {
        std::fprintf(stderr, "coinstack: --press cannot be recorded; give it without --record\n");
        return 2;
    }
    // With --press the path stays unset, and the previous last.replay is neither moved nor
    // replaced by this function.
    if (presses.empty())
        window.recordPath = recordPath.empty() ? DefaultRecording() : std::filesystem::path(recordPath);
    window.assetsDir = std::filesystem::path(COINSTACK_SOURCE_DIR) / "assets";
    // The driver is looked up when the builder is called, not here, where the window's driver need
    // not exist yet.
    if (GameRuntime::HasWorldBuilder())
        window.sceneBuilder = [](Scene& scene) { GameRuntime::BuildScene(scene, *FrameDriver::Current()); };
    return RunWindowedGame(window);
}
