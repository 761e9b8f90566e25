/*
 * Checks that a recorded game can be written as text, read back and played again with the same
 * outcome. One log built by hand is the good text: it is round-tripped, spoiled in many ways for
 * the parser's errors, and trimmed for the command line test. The windowed test posts SDL events
 * from the window's overlay callback, loads the recording that comes out, plays it with the game
 * binary in a child process and compares the two dumps. Application, current scene, data folder
 * and time scale are process-wide state, so tests that touch them put them back.
 */
#include <gtest/gtest.h>
#include <SDL2/SDL.h>
#include <bit>
#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <unistd.h>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>
#include "app/BugReport.h"
#include "app/GameRuntime.h"
#include "app/GameWindow.h"
#include "app/ReplayLog.h"
#include "app/ReplayRecorder.h"
#include "content/DefaultWorld.h"
#include "platform/Application.h"
#include "platform/DataFolder.h"
#include "platform/Time.h"
#include "platform/FrameDriver.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"

namespace fs = std::filesystem;

namespace {

// Binary mode leaves the bytes as they are, which the dump comparison needs. A file that cannot be
// opened gives an empty string, not a failure, so a caller comparing two files has to make sure
// that one is not empty.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct RunResult {
    int code;
    std::string out;
};
// The command goes through the shell with stderr folded into stdout, so a test can look for an
// error message in one string. The arguments are pasted in as they stand: a path with a space in
// it would fall apart into two.
RunResult RunGame(const std::string& args) {
    FILE* p = popen((std::string(COINSTACK_BINARY) + " " + args + " 2>&1").c_str(), "r");
    std::string out;
    char buf[4096];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    // The output has been read to its end by now, so closing the pipe does not cut the child off.
    // The result is a wait status, from which the exit code still has to be taken.
    const int status = pclose(p);
    return {WEXITSTATUS(status), out};
}

// One per process: suites of other checkouts may run beside this one.
fs::path FreshFolder(const std::string& name) {
    const fs::path folder = fs::path(testing::TempDir()) / fmt::format("coinstack-replay-{}-{}", name, getpid());
    // Process numbers come round again, so a folder from an earlier run may still be there.
    // Leftovers would matter: one test counts the bug reports and another needs a data folder that
    // does not exist yet.
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

// The values are picked to be hard to carry as text. The damaged-input test searches this log's
// text for exact pieces such as 'f 0.033333335' or 'mouse 2 down', so a value changed here must be
// changed there too.
ReplayLog EveryKindOfLine() {
    ReplayLog log;
    log.start.seed = -7;
    log.start.clock = DateTime::FromParts(2026, 3, 4, 12, 0, 5, 0, DateTimeKind::Local);
    // The words cover a leading zero, plain zero and all bits set. In the text the first must keep
    // its zero: '01234567'.
    log.start.random = {0x01234567u, 0x89abcdefu, 0u, 0xffffffffu};
    log.start.online = false;
    log.start.settings = R"({"gameplaySettings":{"startingBudget":80}})";
    // Services travel as base64, so the closing newline does not break the line. The text is 11
    // bytes, 3 * 3 + 2, so its base64 ends in a single '=', which the 'cut base64' case takes
    // away.
    log.start.services = std::string("{\"ads\":{}}\n");
    // Every byte value, and a length that needs padding.
    std::string save;
    // The first bytes 0, 1, 2 encode as 'AAEC', the piece the 'damaged save' case looks for. With
    // the extra 'x' the save is 257 bytes, 85 * 3 + 2, so padding is needed.
    for (int i = 0; i < 256; ++i) save += static_cast<char>(i);
    log.start.save = save + "x";
    using K = ReplayEvent::Kind;
    auto add = [&](ReplayEvent e) { log.events.push_back(std::move(e)); };
    ReplayEvent e;
    e.kind = K::Screen, e.width = 540, e.height = 960, add(e);
    // Clearing e first keeps one event's fields out of the next. The round trip also compares
    // fields that this kind's line does not carry, so a leftover width here would not come back
    // and the test would fail.
    e = {}, e.kind = K::Frame, e.delta = 1.0f / 30.0f, add(e);
    // Floats that print long: they must read back to the same bits.
    e = {}, e.kind = K::Frame, e.delta = std::nextafter(0.1f, 1.0f), e.held = true,
    e.stick = {std::nextafter(0.70710677f, 1.0f), -1.0f / 3.0f}, add(e);
    e = {}, e.kind = K::Frame, e.delta = 0.05f, e.held = true, e.stick = {-0.0f, 1.0f}, add(e);
    e = {}, e.kind = K::Key, e.key = Key::W, e.down = true, add(e);
    e = {}, e.kind = K::Key, e.key = Key::F9, e.down = false, add(e);
    e = {}, e.kind = K::Mouse, e.button = 2, e.down = true, add(e);
    e = {}, e.kind = K::Tap, e.path = "Canvas/Upgrade Screen/Visual/Buy 2", add(e);
    e = {}, e.kind = K::Focus, e.focused = false, add(e);
    e = {}, e.kind = K::Pause, add(e);
    e = {}, e.kind = K::PausedFrame, e.delta = 0.1f, add(e);
    e = {}, e.kind = K::Focus, e.focused = true, add(e);
    e = {}, e.kind = K::Resume, add(e);
    e = {}, e.kind = K::Network, e.online = true, add(e);
    e = {}, e.kind = K::TimeScale, e.delta = 0.0f, add(e);
    e = {}, e.kind = K::TimeScale, e.delta = 1.0f, add(e);
    e = {}, e.kind = K::Quit, add(e);
    log.ended = true;
    return log;
}

}  // namespace

// The text form reads back to the same start and the same events, bit for bit.
TEST(ReplayLog, RoundTripsEveryLine) {
    const ReplayLog log = EveryKindOfLine();
    const std::string text = log.Text();
    std::string error;
    const auto back = ReplayLog::Parse(text, "round.replay", &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->start.seed, log.start.seed);
    EXPECT_EQ(back->start.clock, log.start.clock);
    EXPECT_EQ(back->start.random, log.start.random);
    EXPECT_EQ(back->start.online, log.start.online);
    EXPECT_EQ(back->start.settings, log.start.settings);
    EXPECT_EQ(back->start.services, log.start.services);
    EXPECT_EQ(back->start.save, log.start.save);
    EXPECT_TRUE(back->ended);
    ASSERT_EQ(back->events.size(), log.events.size());
    for (std::size_t i = 0; i < log.events.size(); ++i) {
        SCOPED_TRACE(ReplayLog::EventLine(log.events[i]));
        const ReplayEvent& a = log.events[i];
        const ReplayEvent& b = back->events[i];
        EXPECT_EQ(b.kind, a.kind);
        // Compared as bits, because as floats 0.0 and -0.0 are equal and a lost sign would pass.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(b.delta), std::bit_cast<std::uint32_t>(a.delta));
        EXPECT_EQ(b.held, a.held);
        EXPECT_EQ(std::bit_cast<std::uint32_t>(b.stick.x), std::bit_cast<std::uint32_t>(a.stick.x));
        EXPECT_EQ(std::bit_cast<std::uint32_t>(b.stick.y), std::bit_cast<std::uint32_t>(a.stick.y));
        EXPECT_EQ(b.key, a.key);
        EXPECT_EQ(b.button, a.button);
        EXPECT_EQ(b.down, a.down);
        EXPECT_EQ(b.path, a.path);
        EXPECT_EQ(b.online, a.online);
        EXPECT_EQ(b.focused, a.focused);
        EXPECT_EQ(b.width, a.width);
        EXPECT_EQ(b.height, a.height);
    }
    // Written again it is the same text; a fresh start has no save.
    EXPECT_EQ(back->Text(), text);
    ReplayLog fresh = log;
    fresh.start.save.reset();
    const auto freshBack = ReplayLog::Parse(fresh.Text(), "fresh.replay", &error);
    ASSERT_TRUE(freshBack) << error;
    EXPECT_FALSE(freshBack->start.save);
}

// Damaged and foreign files are refused with the line and what is wrong; a recording cut short
// (no quit line) still plays.
TEST(ReplayLog, DamagedOrForeignInputSaysWhereAndWhat) {
    const std::string good = EveryKindOfLine().Text();
    const std::string start = good.substr(0, good.find("begin\n") + 6);
    // Changes the first match only. The piece must be in the good text: a failed find gives npos,
    // and replace throws out_of_range for that, so a stale case breaks loudly instead of parsing
    // an undamaged file.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string t = good;
        t.replace(t.find(from), from.size(), to);
        return t;
    };
    struct Case {
        std::string name, text, message;
    };
    // A case made with replaced has one spoiled spot for the error to point at. Some spoil the
    // meaning and not the form: 30 February is written like a date but is no day, and 7 is a
    // number but no mouse button.
    const std::vector<Case> cases = {
        {"empty", "", "replay bad.replay:0: the file is empty"},
        {"foreign", "{\"frames\": 3}\n", "replay bad.replay:1: this is not a replay"},
        {"newer version", replaced("coinstack-replay 1", "coinstack-replay 2"), "a replay of version 2"},
        {"no clock", replaced("clock 2026-03-04T12:00:05\n", ""), "the start has no 'clock' line"},
        {"bad clock", replaced("2026-03-04T12:00:05", "2026-02-30T12:00:05"), "clock: '2026-02-30T12:00:05'"},
        {"bad random", replaced("random 01234567", "random 0123456z"), "'0123456z' is not a hexadecimal word"},
        {"damaged save", replaced("save AAEC", "save A*EC"), "save: the base64 text is damaged"},
        {"cut base64", replaced("=\nsave ", "\nsave "), "services: the base64 text is damaged"},
        {"ends in the start", good.substr(0, good.find("begin\n")), "the file ends before its 'begin' line"},
        {"bad delta", replaced("f 0.033333335\n", "f fast\n"), "f: 'fast' is not a frame length in seconds"},
        {"negative delta", replaced("f 0.033333335\n", "f -1\n"), "f: '-1' is not a frame length"},
        {"stick out of range", replaced("f 0.05 -0 1\n", "f 0.05 -0 3\n"),
         "the joystick's X and Y are numbers from -1 to 1"},
        {"stick half given", replaced("f 0.05 -0 1\n", "f 0.05 -0\n"), "f: give DT, or DT X Y"},
        {"unknown key", replaced("key W down", "key Hyper down"), "key: unknown key 'Hyper'"},
        {"mouse button", replaced("mouse 2 down", "mouse 7 down"), "mouse: the button is 0, 1 or 2"},
        {"unknown line", replaced("pause\n", "teleport 3 4\n"), "unknown line 'teleport'"},
        {"after quit", good + "f 0.1\n", "nothing may follow 'quit'"},
        {"settings not json", replaced("settings {", "settings ["), "settings: give the settings document"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(ReplayLog::Parse(c.text, "bad.replay", &error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        // rfind with start 0 can only match at the very beginning, so this asks for the prefix
        // with the name given to Parse.
        EXPECT_EQ(error.rfind("replay bad.replay:", 0), 0u) << error;
    }
    std::string error;
    const auto cut = ReplayLog::Parse(start + "f 0.1\nkey W down\n", "cut.replay", &error);
    ASSERT_TRUE(cut) << error;
    EXPECT_FALSE(cut->ended);
    EXPECT_EQ(cut->events.size(), 2u);
    // An event remembers its line in the file, counted from 1. With N newlines in the header, the
    // frame stands on line N + 1 and the key on line N + 2.
    EXPECT_EQ(cut->events[1].line, static_cast<int>(std::count(start.begin(), start.end(), '\n')) + 2);
}

namespace {

// As the desktop sends them: for the game's window (the debug overlay hears no other).
Uint32 GameWindowId() { return SDL_GetWindowID(SDL_GL_GetCurrentWindow()); }

void PushMouse(Uint32 type, glm::vec2 at) {
    SDL_Event e{};
    e.type = type;
    e.button.windowID = GameWindowId();
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = static_cast<int>(at.x);
    e.button.y = static_cast<int>(at.y);
    SDL_PushEvent(&e);
}

void PushMotion(glm::vec2 at) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = GameWindowId();
    e.motion.x = static_cast<int>(at.x);
    e.motion.y = static_cast<int>(at.y);
    SDL_PushEvent(&e);
}

void PushKey(Uint32 type, SDL_Scancode code) {
    SDL_Event e{};
    e.type = type;
    e.key.windowID = GameWindowId();
    e.key.keysym.scancode = code;
    SDL_PushEvent(&e);
}

void PushWindowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = GameWindowId();
    e.window.event = what;
    SDL_PushEvent(&e);
}

// Where a button is drawn in the window (the window is exactly the game's size: no letterbox).
std::optional<glm::vec2> ButtonAt(const std::string& path) {
    // No scene, no such object, no button or canvas, or a button that is switched off all give
    // nullopt, which the caller notes as a missed click.
    GameObject* go = Scene::Current() ? Scene::Current()->Find(path) : nullptr;
    const Button* b = go ? go->GetComponent<Button>() : nullptr;
    const Canvas* canvas = go ? go->GetComponentInParent<Canvas>() : nullptr;
    if (!b || !canvas || !b->isActiveAndEnabled()) return std::nullopt;
    return canvas->CanvasToScreen(b->DrawRect().center());
}

}  // namespace

// A windowed game on the offscreen driver, played with the mouse and the keys: the look chosen
// by clicks, walks with the keys and a drag on the joystick, a trip out of focus and a bug
// report. Its replay, played by the game without a window, writes the very dump the window
// wrote; the bug report holds its four files.
TEST(Replay, WindowedGameReplaysToTheSameDump) {
    Application::Reset();
    const fs::path folder = FreshFolder("window");
    const fs::path data = folder / "data";
    const fs::path replay = folder / "played.replay";
    const fs::path windowDump = folder / "window.json";
    const fs::path replayDump = folder / "replayed.json";
    GameRuntime::SetWorldBuilder(&BuildDefaultWorld);
    GameRuntimeOptions runtime;
    runtime.dataDir = data.string();
    runtime.seed = 11;
    ASSERT_TRUE(GameRuntime::Configure(runtime));

    WindowOptions o;
    o.frames = 220;
    o.assetsDir = fs::path(COINSTACK_SOURCE_DIR) / "assets";
    o.sceneBuilder = [](Scene& scene) { GameRuntime::BuildScene(scene, *FrameDriver::Current()); };
    o.recordPath = replay;
    o.dumpPath = windowDump;
    o.seed = 11;
    int frame = 0;
    std::vector<std::string> missed;
    // Looks the button up at the moment of the click, since screens come and go. A button that
    // cannot be found is written down with its frame and reported after the run.
    auto click = [&](const std::string& path, bool down) {
        const auto at = ButtonAt(path);
        if (!at) {
            missed.push_back(fmt::format("frame {}: {}", frame, path));
            return;
        }
        PushMouse(down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP, *at);
    };
    // The joystick's ring is at the bottom centre of the portrait window.
    const glm::vec2 ring(270.0f, 800.0f);
    // Plays the part of the player: it counts frames and posts input at fixed ones, with down and
    // up in different frames. W is held from 60 to 110 and D from 90 to 115, so between 90 and 110
    // the walk is at a slant.
    o.overlay = [&] {
        ++frame;
        if (frame == 4) click("Canvas/SelectGenderScreen/Visual/Look0", true);
        if (frame == 5) click("Canvas/SelectGenderScreen/Visual/Look0", false);
        if (frame == 40) click("Canvas/SelectGenderScreen/Visual/Select", true);
        if (frame == 41) click("Canvas/SelectGenderScreen/Visual/Select", false);
        if (frame == 60) PushKey(SDL_KEYDOWN, SDL_SCANCODE_W);
        if (frame == 90) PushKey(SDL_KEYDOWN, SDL_SCANCODE_D);
        if (frame == 110) PushKey(SDL_KEYUP, SDL_SCANCODE_W);
        if (frame == 115) PushKey(SDL_KEYUP, SDL_SCANCODE_D);
        if (frame == 120) PushMouse(SDL_MOUSEBUTTONDOWN, ring + glm::vec2(0.0f, -10.0f));
        // y grows downward, so -90 is above the ring's centre. The x offset moves from -58 in
        // frame 121 to -2 in frame 149: the stick swings from the upper left to nearly straight
        // up.
        if (frame > 120 && frame < 150) PushMotion(ring + glm::vec2(-60.0f + 2.0f * (frame - 120), -90.0f));
        if (frame == 150) PushMouse(SDL_MOUSEBUTTONUP, ring + glm::vec2(0.0f, -90.0f));
        // Out of focus for 12 frames, which must give one pause, at least 10 paused frames and one
        // resume in the recording.
        if (frame == 160) PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
        if (frame == 172) PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
        // The bug report is asked for 40 frames before the end, so the replay packed into it must
        // be shorter than the finished one.
        if (frame == 180) PushKey(SDL_KEYDOWN, SDL_SCANCODE_F9);
        if (frame == 181) PushKey(SDL_KEYUP, SDL_SCANCODE_F9);
        if (frame == 190) PushKey(SDL_KEYDOWN, SDL_SCANCODE_S);
    };
    std::vector<std::string> logged;
    {
        // Leaving this block takes the window down before its recording is loaded. The log lines
        // are copied out first, because the capture goes with it.
        Log::Capture log;
        GameWindow window(o);
        ASSERT_EQ(window.Run(), 0);
        EXPECT_TRUE(missed.empty()) << missed.front();
        logged = log.texts();
    }

    // The recording holds what the player did.
    std::string error;
    const auto recorded = ReplayLog::Load(replay, &error);
    ASSERT_TRUE(recorded) << error;
    EXPECT_TRUE(recorded->ended);
    EXPECT_EQ(recorded->start.seed, 11);
    auto count = [&](ReplayEvent::Kind kind, auto&& also) {
        return std::count_if(recorded->events.begin(), recorded->events.end(),
                             [&](const ReplayEvent& e) { return e.kind == kind && also(e); });
    };
    auto any = [](const ReplayEvent&) { return true; };
    // The button went down in frame 4 and up in frame 5, and together that makes one tap, recorded
    // by the button's path.
    EXPECT_EQ(count(ReplayEvent::Kind::Tap, [](const ReplayEvent& e) { return e.path.ends_with("/Look0"); }), 1);
    EXPECT_EQ(count(ReplayEvent::Kind::Tap, [](const ReplayEvent& e) { return e.path.ends_with("/Select"); }), 1);
    EXPECT_EQ(count(ReplayEvent::Kind::Key, [](const ReplayEvent& e) { return e.key == Key::W; }), 2);
    EXPECT_EQ(count(ReplayEvent::Kind::Pause, any), 1);
    EXPECT_EQ(count(ReplayEvent::Kind::Resume, any), 1);
    EXPECT_GE(count(ReplayEvent::Kind::PausedFrame, any), 10);
    // Walked with the keys and with the drag: the stick was held both ways, at slants too.
    EXPECT_GE(count(ReplayEvent::Kind::Frame, [](const ReplayEvent& e) { return e.held && e.stick.x != 0; }), 20);
    // The window's frames are as long as they took: not all the same.
    EXPECT_GT(count(ReplayEvent::Kind::Frame,
                    [&](const ReplayEvent& e) { return e.delta != recorded->events.back().delta; }),
              0);

    const RunResult r = RunGame("--replay " + replay.string() + " --dump " + replayDump.string());
    ASSERT_EQ(r.code, 0) << r.out;
    const std::string a = ReadFile(windowDump), b = ReadFile(replayDump);
    ASSERT_FALSE(a.empty());
    // On a difference both dumps are walked line by line and the first unequal pair ends the test,
    // which reads better than two full dumps. FAIL is reached when the lines agree as far as both
    // go.
    if (a != b) {
        std::istringstream x(a), y(b);
        std::string lx, ly;
        for (int line = 1; std::getline(x, lx) && std::getline(y, ly); ++line)
            ASSERT_EQ(lx, ly) << "the dumps first differ at line " << line;
        FAIL() << "the dumps differ in length";
    }
    const nlohmann::json dump = nlohmann::json::parse(a);
    EXPECT_EQ(dump["run"]["seed"], 11);
    EXPECT_TRUE(dump["wallet"]["position"].is_array());
    // Two runs in which nothing moved would agree as well, so the position has to be something
    // other than the origin.
    EXPECT_NE(dump["wallet"]["position"], nlohmann::json({0.0, 0.0, 0.0}));

    // The bug report: the four files, the replay so far (without its end) among them.
    const fs::path reports = data / BugReport::kFolder;
    ASSERT_TRUE(fs::is_directory(reports));
    std::vector<fs::path> bundles;
    for (const auto& entry : fs::directory_iterator(reports)) bundles.push_back(entry.path());
    ASSERT_EQ(bundles.size(), 1u);
    // Said where it went, with nothing missing.
    EXPECT_NE(std::find(logged.begin(), logged.end(), "bug report written: " + bundles[0].string()), logged.end());
    for (const char* name :
         {BugReport::kSaveFile, BugReport::kReplayFile, BugReport::kLogFile, BugReport::kScreenshotFile}) {
        SCOPED_TRACE(name);
        EXPECT_GT(fs::file_size(bundles[0] / name), 0u);
    }
    const auto soFar = ReplayLog::Load(bundles[0] / BugReport::kReplayFile, &error);
    ASSERT_TRUE(soFar) << error;
    // The report's copy was taken while the recording went on, so it has no quit line and fewer
    // events, and must load all the same.
    EXPECT_FALSE(soFar->ended);
    EXPECT_LT(soFar->events.size(), recorded->events.size());
    // A PNG file starts with a non-text byte followed by these three letters, hence the 1.
    EXPECT_EQ(ReadFile(bundles[0] / BugReport::kScreenshotFile).substr(1, 3), "PNG");
    const RunResult inspect = RunGame("save inspect " + (bundles[0] / BugReport::kSaveFile).string());
    EXPECT_EQ(inspect.code, 0) << inspect.out;
    Application::Reset();
}

// The recorder tells the player's doings from the game's own: a button pressed or a time scale
// set while a frame runs is the game's (the replay does it again by itself), one between frames is
// the player's.
TEST(ReplayRecorder, RecordsWhatHappensBetweenFramesOnly) {
    const fs::path folder = FreshFolder("recorder");
    DataFolder::SetOverride(folder);
    Scene scene;
    Scene::SetCurrent(&scene);
    GameObject* go = scene.CreateGameObject("Buy");
    Button* button = go->AddComponent<Button>();
    const fs::path path = folder / "unit.replay";
    {
        // Nothing here asks for a quit line, yet one is expected at the end: the recorder writes
        // it when this block destroys it, so the file is loaded only afterwards.
        ReplayRecorder recorder(path, std::nullopt);
        ASSERT_TRUE(recorder.ok()) << recorder.error();
        // Input is handled between BeginInput and EndInput, with AfterEvent once the event is
        // dealt with. A press made here is the player's and becomes 'tap Buy'.
        recorder.BeginInput();
        EXPECT_TRUE(button->Press());
        recorder.AfterEvent();
        recorder.EndInput();
        // The callback is the frame's own work. Its press and its scale of 0.5 must leave no line,
        // or the replay would do them twice.
        recorder.Frame(0.02f, false, nullptr, [&] {
            EXPECT_TRUE(button->Press());
            Time::SetTimeScale(0.5f);
        });
        Time::SetTimeScale(0.0f);
        recorder.Frame(0.03f, false, nullptr, [] {});
        // No frame follows, so no line is expected for this. It also puts the process-wide scale
        // back to normal.
        Time::SetTimeScale(1.0f);
    }
    Scene::SetCurrent(nullptr);
    DataFolder::SetOverride({});
    std::string error;
    const auto log = ReplayLog::Load(path, &error);
    ASSERT_TRUE(log) << error;
    std::vector<std::string> lines;
    for (const ReplayEvent& e : log->events)
        if (e.kind != ReplayEvent::Kind::Screen && e.kind != ReplayEvent::Kind::Network)
            lines.push_back(ReplayLog::EventLine(e));
    EXPECT_EQ(lines, (std::vector<std::string>{"tap Buy\n", "f 0.02\n", "time-scale 0\n", "f 0.03\n", "quit\n"}));
}

// The command line: a damaged file, a folder holding a game, options the replay carries itself.
TEST(Replay, CommandLineRefusesWhatItCannotPlay) {
    const fs::path folder = FreshFolder("cli");
    const fs::path bad = folder / "bad.replay";
    std::ofstream(bad) << "coinstack-replay 1\nclock yesterday\n";
    RunResult r = RunGame("--replay " + bad.string());
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.out.find("replay bad.replay:2: clock: 'yesterday'"), std::string::npos) << r.out;
    r = RunGame("--replay " + (folder / "missing.replay").string());
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.out.find("cannot be read"), std::string::npos) << r.out;

    const fs::path good = folder / "good.replay";
    ReplayLog log = EveryKindOfLine();
    log.start.save.reset();
    log.start.services.reset();
    // This removes the quit event too. The ended flag stays true, but the quit line comes from the
    // event list, so the file counts as cut short, which the last run below relies on.
    log.events.clear();
    ReplayEvent frame;
    frame.delta = 1.0f / 30.0f;
    for (int i = 0; i < 10; ++i) log.events.push_back(frame);
    std::ofstream(good) << log.Text();
    const fs::path occupied = folder / "occupied";
    fs::create_directories(occupied);
    std::ofstream(occupied / "GameData.dat") << "a player's game";
    r = RunGame("--replay " + good.string() + " --data-dir " + occupied.string());
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.out.find("already holds files"), std::string::npos) << r.out;
    // Refusing is not enough: the file that was there must be untouched.
    EXPECT_EQ(ReadFile(occupied / "GameData.dat"), "a player's game");
    r = RunGame("--replay " + good.string() + " --seed 3");
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.out.find("--seed cannot be given with it"), std::string::npos) << r.out;
    // Cut short (no quit line): played to its end, with a word about it.
    const fs::path keep = folder / "kept";
    r = RunGame("--replay " + good.string() + " --data-dir " + keep.string() + " --dump " +
                (folder / "cut.json").string());
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("ends without its 'quit' line"), std::string::npos) << r.out;
    EXPECT_TRUE(fs::exists(folder / "cut.json"));
    EXPECT_TRUE(fs::exists(keep / "GameData.dat"));
}
