/*
 * Runs the built game as a child process and checks what a user at the terminal gets from it: the
 * exit code, the printed text, the log, the scenario dump and the size of a screenshot. Each test
 * builds a command line, sends it through a shell with both output streams merged, and looks for
 * expected pieces in the result. Tests that need a data folder use one of their own under the test
 * temp directory and delete it at the end. COINSTACK_BINARY and COINSTACK_SOURCE_DIR are macros
 * the build has to supply as strings.
 */
#include <gtest/gtest.h>
#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {
struct RunResult {
    int code;
    std::string out;
};
// popen with "r" carries standard output alone, so 2>&1 is appended to bring error messages into
// the same text. The pipe is read to its end before the wait, because a child with much to print
// would otherwise block on a full pipe.
RunResult RunShell(const std::string& command) {
    FILE* p = popen((command + " 2>&1").c_str(), "r");
    std::string out;
    char buf[4096];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    // pclose waits for the child and gives a wait status, not the exit code. On Linux an exit with
    // 2 arrives as 512, and WEXITSTATUS turns it back into 2.
    const int status = pclose(p);
    return {WEXITSTATUS(status), out};
}
// The arguments reach the shell unquoted, so spaces split them; a path put into args must hold no
// space.
RunResult RunGame(const std::string& args) { return RunShell(std::string(COINSTACK_BINARY) + " " + args); }

// Binary mode keeps the bytes as they are, which the PNG header check relies on. A file that
// cannot be opened gives an empty string rather than an error, so the caller's comparison has to
// catch it.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The search goes on one character after each hit, so overlapping hits count as well: "aa" is
// found twice in "aaa".
std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// getline drops the line ends, and a final newline adds no empty line: "a\nb\n" gives two lines.
// The exact line count checked below depends on that.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// A fresh data folder whose cached remote settings hold one refused value: a start-up warning.
fs::path FolderWithARefusedSetting(const std::string& name) {
    const fs::path folder = fs::path(testing::TempDir()) / ("coinstack-cli-" + name);
    // Starting from an empty folder keeps logs of an earlier run out of the checks on
    // coinstack.log and coinstack.log.1.
    fs::remove_all(folder);
    fs::create_directories(folder);
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before the game starts.
    std::ofstream(folder / "settings_cache.json") << R"({"gameplaySettings": {"startingBudget": "lots"}})";
    return folder;
}
// The dotted path of the value written above. Terminal, log and dump are all searched for it, so
// it has to change together with that JSON.
constexpr const char* kRefusedKey = "gameplaySettings.startingBudget";
}  // namespace

TEST(CommandLine, HelpVersionToolsAndBadValues) {
    // Exit code 2 marks a command line that was refused. The tests further down expect 1 where the
    // arguments were fine but the game could not start.
    const struct {
        const char* args;
        int code;
        const char* needle;
    } cases[] = {
        {"--help", 0, "--headless"},
        {"--help", 0, "coinstack settings check FILE"},
        {"--help", 0, "coinstack save inspect FILE"},
        {"--help", 0, "--verbose"},
        {"--version", 0, "coinstack "},
        {"--headless --frames 5", 0, ""},
        {"--no-such-option", 2, "no-such-option"},
        {"foo", 2,
         "unknown command 'foo'. The tools are 'coinstack settings', 'coinstack save', 'coinstack sounds' and "
         "'coinstack simulate'"},
        {"--headless --frames -3", 2, "--frames: -3 is out of range; give a whole number of at least 0"},
        {"--width 0", 2, "--width: 0 is out of range; give a whole number from 64 to 8192"},
        {"--height 1e309", 2, "--height: '1e309' is not a whole number; give a whole number from 64 to 8192"},
        {"--seed 99999999999", 2,
         "--seed: 99999999999 is out of range; give a whole number from -2147483648 to 2147483647"},
    };
    for (const auto& c : cases) {
        const RunResult r = RunGame(c.args);
        EXPECT_EQ(r.code, c.code) << c.args << "\n" << r.out;
        EXPECT_NE(r.out.find(c.needle), std::string::npos) << c.args << "\n" << r.out;
        // The limit covers the help text as well as the error messages, so a --help grown to 3000
        // bytes fails here.
        EXPECT_LT(r.out.size(), 3000u) << c.args << "\n" << r.out;
    }
}

// The terminal shows what to act on; the game's own commentary goes to the log file, whole.
TEST(CommandLine, AStartIsQuietOnTheTerminalAndWholeInTheLogFile) {
    const fs::path folder = FolderWithARefusedSetting("quiet");
    const std::string args = "--headless --frames 2 --data-dir " + folder.string();
    const RunResult quiet = RunGame(args);
    ASSERT_EQ(quiet.code, 0) << quiet.out;
    const auto lines = Lines(quiet.out);
    // Exactly two: the warning and the settings summary. One more line printed by a plain start
    // breaks this test.
    ASSERT_EQ(lines.size(), 2u) << quiet.out;
    EXPECT_TRUE(lines[0].starts_with("Warning: cached settings: ") && lines[0].find(kRefusedKey) != std::string::npos)
        << quiet.out;
    EXPECT_TRUE(lines[1].starts_with("Settings: local ") && lines[1].ends_with("over it: the cached remote document"))
        << quiet.out;

    const std::string log = ReadFile(folder / "coinstack.log");
    EXPECT_EQ(Count(log, kRefusedKey), 1u) << log;
    // regex_match has to cover the whole line, as in "2026-03-04 12:00:01.250 [Info] text". A
    // message that spans two lines fails too, since its second line carries no stamp.
    const std::regex stampedLine(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} \[(Info|Warning|Error)\] .*)");
    for (const std::string& line : Lines(log)) EXPECT_TRUE(std::regex_match(line, stampedLine)) << line;
    // The bracket before the text ends the level tag and the newline follows at once, so the
    // message must stand there whole, with nothing added.
    EXPECT_NE(log.find("] GameController awake\n"), std::string::npos);
    EXPECT_NE(log.find("] Setup Player\n"), std::string::npos);

    // Uses the same folder on purpose: this start has to find the first run's log there for the
    // check on coinstack.log.1 to mean anything.
    const RunResult verbose = RunGame(args + " --verbose");
    ASSERT_EQ(verbose.code, 0) << verbose.out;
    EXPECT_NE(verbose.out.find("Error: GameController awake\n"), std::string::npos) << verbose.out;
    EXPECT_EQ(Count(verbose.out, kRefusedKey), 1u) << verbose.out;
    // The first run's file is kept beside the second's.
    EXPECT_EQ(ReadFile(folder / "coinstack.log.1"), log);
    fs::remove_all(folder);
}

TEST(CommandLine, TheScenarioDumpKeepsTheStartUpWarnings) {
    const fs::path folder = FolderWithARefusedSetting("dump");
    std::ofstream(folder / "short.script") << "frames 3\n";
    const fs::path dump = folder / "dump.json";
    const RunResult r = RunGame("--headless --script " + (folder / "short.script").string() + " --dump " +
                                dump.string() + " --data-dir " + folder.string());
    ASSERT_EQ(r.code, 0) << r.out;
    const nlohmann::json j = nlohmann::json::parse(ReadFile(dump));
    std::size_t warnings = 0;
    for (const auto& line : j["log"])
        if (line["level"] == "warning" && line["text"].get<std::string>().find(kRefusedKey) != std::string::npos)
            ++warnings;
    EXPECT_EQ(warnings, 1u) << j["log"].dump(1);
    fs::remove_all(folder);
}

TEST(CommandLine, AFolderThatTakesNoFilesStopsTheStart) {
    const fs::path base = fs::path(testing::TempDir()) / "coinstack-cli-unwritable";
    fs::remove_all(base);
    fs::create_directories(base);
    std::ofstream(base / "file") << "in the way";
    // The first path lies below a plain file, so it cannot be created, and /proc accepts no new
    // files even from root. These two cases therefore hold for whoever runs the test.
    std::vector<fs::path> folders{base / "file" / "data", "/proc"};
    // Permissions hold back everyone but root.
    if (geteuid() != 0) {
        fs::create_directories(base / "locked");
        // Read and execute let the owner list and enter the folder, but without the write bit
        // nothing can be created in it.
        fs::permissions(base / "locked", fs::perms::owner_read | fs::perms::owner_exec);
        folders.push_back(base / "locked");
    }
    for (const fs::path& folder : folders) {
        SCOPED_TRACE(folder);
        const RunResult r = RunGame("--headless --frames 2 --data-dir " + folder.string());
        EXPECT_EQ(r.code, 1) << r.out;
        EXPECT_NE(r.out.find("Error: Cannot "), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("give a writable folder with --data-dir"), std::string::npos) << r.out;
    }
    fs::permissions(base, fs::perms::owner_all, fs::perm_options::add);
    // The folder exists only if the test did not run as root. Its rights come back before
    // remove_all, which needs them to clear whatever is inside.
    if (fs::exists(base / "locked")) fs::permissions(base / "locked", fs::perms::owner_all);
    fs::remove_all(base);
}

TEST(CommandLine, WithoutADisplayTheWindowedGameSaysSo) {
    const fs::path folder = fs::path(testing::TempDir()) / "coinstack-cli-nodisplay";
    fs::remove_all(folder);
    // env -u drops the variables for the one command and leaves the test's own environment alone.
    // SDL_VIDEODRIVER goes too, as it could name a driver that needs no display. The trailing
    // space matters, because the program path is appended directly.
    const std::string noDisplay = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u XDG_RUNTIME_DIR ";
    const struct {
        std::string command;
        const char* needle;
    } cases[] = {
        {noDisplay + COINSTACK_BINARY + " --frames 2 --data-dir " + folder.string(),
         "no display to open the window on"},
        {noDisplay + COINSTACK_SOURCE_DIR + "/scripts/play --frames 2", "scripts/play: no display"},
    };
    for (const auto& c : cases) {
        // RunShell rather than RunGame, because one of the rows starts the scripts/play script
        // instead of the binary.
        const RunResult r = RunShell(c.command);
        EXPECT_EQ(r.code, 1) << c.command << "\n" << r.out;
        EXPECT_NE(r.out.find(c.needle), std::string::npos) << c.command << "\n" << r.out;
    }
    fs::remove_all(folder);
}

// A screenshot is as big as the window, so its header shows the size the options gave.
TEST(CommandLine, OneSideAloneKeepsThePortraitAspect) {
    const fs::path folder = fs::path(testing::TempDir()) / "coinstack-cli-aspect";
    fs::remove_all(folder);
    // The aspect is 9:16. A width of 108 gives 108 * 16 / 9 = 192, and a height of 192 gives 192 *
    // 9 / 16 = 108. With both sides given they are used as they are, so 100 by 100 stays square.
    const struct {
        const char* args;
        unsigned width, height;
    } cases[] = {
        {"--width 108", 108, 192},
        {"--height 192", 108, 192},
        {"--width 100 --height 100", 100, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const fs::path png = folder / "shot.png";
        // The offscreen video driver lets the windowed game run with no display; --headless is
        // left out so that the window options apply.
        const RunResult r = RunShell(std::string("SDL_VIDEODRIVER=offscreen ") + COINSTACK_BINARY + " " + c.args +
                                     " --frames 1 --screenshot " + png.string() + " --data-dir " + folder.string());
        ASSERT_EQ(r.code, 0) << r.out;
        const std::string bytes = ReadFile(png);
        ASSERT_GE(bytes.size(), 24u);
        // A PNG opens with an 8-byte signature, a 4-byte chunk length and a 4-byte chunk type, so
        // width sits at 16 and height at 20, high byte first. The bytes 00 00 00 6C read as 108.
        // The cast to unsigned char comes first because a signed char of 0x80 or more would spread
        // its sign into the upper bits.
        const auto be32 = [&](std::size_t at) {
            return (static_cast<unsigned>(static_cast<unsigned char>(bytes[at])) << 24) |
                   (static_cast<unsigned>(static_cast<unsigned char>(bytes[at + 1])) << 16) |
                   (static_cast<unsigned>(static_cast<unsigned char>(bytes[at + 2])) << 8) |
                   static_cast<unsigned>(static_cast<unsigned char>(bytes[at + 3]));
        };
        EXPECT_EQ(be32(16), c.width);
        EXPECT_EQ(be32(20), c.height);
        // Each case begins without the file, so a run that writes no picture cannot pass on the
        // previous one.
        fs::remove(png);
    }
    fs::remove_all(folder);
}
