/*
 * Plays a recorded game back: the log is loaded, its starting point is rebuilt in an empty folder,
 * and its events are fed one after another to a game host that has no visible window. The folder,
 * files and runtime options come first, then the clock and the random state, and only then the
 * host, because building the scene may already use them. ReplayRun then applies the events in file
 * order, and the dump is written after the quit. One PlayDump links it all: frames go through it,
 * and the game's clock reads its elapsed seconds.
 */
#include "app/ReplayPlayer.h"
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <fmt/format.h>
#include "app/GameRuntime.h"
#include "app/GameScenarioHost.h"
#include "app/HeadlessClock.h"
#include "app/MachineScrubber.h"
#include "app/PlayDump.h"
#include "app/ReplayLog.h"
#include "app/ScenarioDump.h"
#include "persistence/SavingManager.h"
#include "platform/Application.h"
#include "platform/DataFolder.h"
#include "platform/FrameDriver.h"
#include "platform/Log.h"
#include "platform/NetworkReachability.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/Screen.h"
#include "platform/ScreenCapture.h"
#include "platform/Time.h"
#include "platform/UrlOpener.h"
#include "platform/input/FixedJoystick.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "services/ServicesConfig.h"

namespace {

namespace fs = std::filesystem;

// Binary mode keeps the save's bytes and the JSON exactly as recorded. The flush comes before the
// check, so an error that was still waiting in the buffer counts too; a file that could not be
// opened also gives false.
bool WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    return static_cast<bool>(out.flush());
}

// The folder the replay's game lives in; false with the reason.
bool PrepareFolder(const std::string& asked, fs::path& folder, bool& temporary, std::string& why) {
    std::error_code ec;
    temporary = asked.empty();
    if (temporary) {
        // mkdtemp replaces the six X's in place, so the pattern has to be a string of our own, and
        // the folder's name is known only after the call.
        std::string pattern = (fs::temp_directory_path(ec) / "coinstack-replay-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            why = "no temporary folder could be made for the replay's game";
            return false;
        }
        folder = pattern;
        return true;
    }
    folder = asked;
    // The replay writes its own save there: a player's folder must never be overwritten.
    if (fs::exists(folder, ec) && !fs::is_empty(folder, ec)) {
        why = fmt::format(
            "--data-dir {}: the folder already holds files; a replay starts from the save it carries "
            "and needs a new or empty folder",
            asked);
        return false;
    }
    // A folder that exists and is empty is no error here, so only ec is looked at and not the
    // returned bool, which is false in that case.
    fs::create_directories(folder, ec);
    if (ec) {
        why = fmt::format("--data-dir {}: {}", asked, ec.message());
        return false;
    }
    return true;
}

// Keeps a reference to the log, which must outlive the run; the file name is copied and serves
// only the message about a tap that failed.
class ReplayRun {
public:
    ReplayRun(const ReplayLog& log, const std::string& fileName) : _log(log), _fileName(fileName) {}

    // 0, or 1 with the reason once the game no longer follows the recording.
    int Play(GameScenarioHost& host, PlayDump& dump, std::string& why) {
        using K = ReplayEvent::Kind;
        // Input events only set state, and the next frame runs with it. A key-down line followed
        // by "f 0.02" sets the key first and then steps the game by 0.02 seconds, so moving an
        // event across a frame line changes the game.
        for (const ReplayEvent& e : _log.events) {
            switch (e.kind) {
                case K::Frame: {
                    // The stick is set before the step because the recorder read it before the
                    // step. A frame without a held stick releases it, or the direction of an
                    // earlier frame would stay on.
                    if (FixedJoystick* j = host.joystick()) {
                        if (e.held) j->InjectRecordedDirection(e.stick);
                        else j->InjectRelease();
                    }
                    // The step runs inside the dump's frame, as it does while recording: the
                    // dump's elapsed seconds drive the clock the game reads.
                    dump.Frame(e.delta, false, [&] { host.driver().Step(e.delta); });
                    Input::EndFrame();
                    TakeScreenshots(host);
                    break;
                }
                case K::PausedFrame:
                    // No step is handed over, but the length still is, so time spent in the
                    // background counts in the replay as it did in the recording.
                    dump.Frame(e.delta, true, {});
                    Input::EndFrame();
                    break;
                case K::Key: Input::SetKey(e.key, e.down); break;
                case K::Mouse: Input::SetMouseButton(e.button, e.down); break;
                case K::Tap: {
                    Button* b = host.FindButton(e.path);
                    // A missing button and one that refuses the press both end the run, since
                    // every later event would meet a different game. The message tells the two
                    // apart and names the line in the replay file.
                    if (!b || !b->Press()) {
                        why = fmt::format(
                            "replay {}:{}: the button '{}' {} here; the game no longer follows the recording",
                            _fileName, e.line, e.path, b ? "cannot be pressed" : "is not in the game");
                        return 1;
                    }
                    break;
                }
                case K::Pause: host.SetApplicationPaused(true); break;
                case K::Resume: host.SetApplicationPaused(false); break;
                case K::Focus: Application::Focus(e.focused); break;
                case K::Network: NetworkReachability::SetOverride(e.online); break;
                case K::Screen: Screen::SetSize(e.width, e.height); break;
                // For this kind of event delta holds the scale itself, not a frame's length.
                case K::TimeScale: Time::SetTimeScale(e.delta); break;
                // Anything after the quit line is ignored. A log without one runs out of events
                // and returns 0 as well, so a recording cut short still counts as played.
                case K::Quit: return 0;
            }
        }
        return 0;
    }

private:
    // The game's own screenshot key, drawn as a script's screenshot is.
    static void TakeScreenshots(GameScenarioHost& host) {
        // A picture that fails is logged and the replay goes on. The callback is optional; it gets
        // the path on success and the error text otherwise.
        for (ScreenCapture::Request& r : ScreenCapture::TakeRequests()) {
            std::string error;
            const bool ok = host.Screenshot(r.path.string(), error);
            if (!ok) Log::Notice(LogLevel::Error, error);
            if (r.done) r.done(ok, ok ? r.path.string() : error);
        }
    }

    const ReplayLog& _log;
    std::string _fileName;
};

}  // namespace

// A log or folder that cannot be used returns 2 before the game is touched. Later failures return
// 1, and every return after the Cleanup is made removes a temporary folder.
int ReplayPlayer::Run(const ReplayOptions& o) {
    std::string error;
    const auto log = ReplayLog::Load(o.replayPath, &error);
    if (!log) {
        std::fprintf(stderr, "coinstack: %s\n", error.c_str());
        return 2;
    }
    const std::string fileName = fs::path(o.replayPath).filename().string();
    if (!log->ended)
        std::fprintf(stderr,
                     "coinstack: replay %s ends without its 'quit' line (the recording was cut short); it plays to "
                     "its last frame\n",
                     fileName.c_str());

    fs::path folder;
    bool temporary = false;
    if (!PrepareFolder(o.dataDir, folder, temporary, error)) {
        std::fprintf(stderr, "coinstack: %s\n", error.c_str());
        return 2;
    }
    // Declared before the dump, the clock and the host, so it is destroyed after them and the
    // folder goes last. A folder the caller named is kept. The error code stops remove_all from
    // throwing inside a destructor.
    struct Cleanup {
        fs::path folder;
        bool on;
        ~Cleanup() {
            std::error_code ec;
            if (on) fs::remove_all(folder, ec);
        }
    } cleanup{folder, temporary};

    // The game starts where the recorded one did: its save, its services file, its settings.
    DataFolder::SetOverride(folder);
    const fs::path settingsPath = folder / "replay-settings.json";
    bool written = WriteBytes(settingsPath, log->start.settings);
    // A file the recording did not have is not written, so the game finds it missing again; one
    // that was there but empty is written empty.
    if (log->start.services) written = written && WriteBytes(folder / ServicesConfig::kFileName, *log->start.services);
    if (log->start.save) written = written && WriteBytes(SavingManager::FilePath(), *log->start.save);
    if (!written) {
        std::fprintf(stderr, "coinstack: the replay's game could not be set up in %s\n", folder.string().c_str());
        return 1;
    }
    GameRuntimeOptions runtime;
    runtime.dataDir = folder.string();
    runtime.localSettingsPath = settingsPath.string();
    if (!GameRuntime::Configure(runtime)) {
        std::fprintf(stderr, "coinstack: the replay's game could keep nothing in %s\n", folder.string().c_str());
        return 1;
    }
    // The window opened links in the browser; here they are only remembered.
    UrlOpener::SetHandler([](const std::string&, std::string&) { return true; });
    NetworkReachability::SetOverride(log->start.online);
    // This assignment replaces the whole scrubber, so it has to come before anything that adds
    // text to it, as ScenarioCamera does.
    ScenarioDump::machine() = MachineScrubber::ForRun(o.replayPath);

    PlayDump dump;
    // The clock's callback refers to dump, so dump must be declared first and outlive it.
    const HeadlessClock clock(log->start.clock, [&dump] { return dump.elapsedSeconds(); });
    // Restored just before the host is made, so that numbers drawn while the scene is built come
    // out as they did in the recording.
    Random::SetState(log->start.random);
    auto host = std::make_unique<GameScenarioHost>();
    dump.Register(host->scene(), log->start.seed);
    ReplayRun run(*log, fileName);
    int code = run.Play(*host, dump, error);
    if (code != 0) std::fprintf(stderr, "coinstack: %s\n", error.c_str());
    // As the window does when it closes: the game hears the quit, then the state is written.
    Application::Quit();
    // This is reached after a failed run too, so a replay that left its recording still leaves a
    // dump to compare. A dump that cannot be written turns only a 0 into 1.
    if (!o.dumpPath.empty() && !ScenarioDump::WriteFile(o.dumpPath, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        if (code == 0) code = 1;
    }
    ScenarioDump::Clear();
    host.reset();
    return code;
}
