/*
 * Checks how log lines are cleaned, coloured, stored and shown, and where the data folder is
 * placed. A message can reach a capture, the recent list, a file and the terminal, and the tests
 * compare what each one receives. The settings are static, so tests put back quiet, verbose and
 * folder overrides, and folders are removed before use in case an earlier run left them behind.
 */
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include "platform/DataFolder.h"
#include "platform/Debug.h"
#include "platform/Log.h"

TEST(Log, TagsAreStrippedAndRenderedAsAnsi) {
    struct Case {
        const char* in;
        const char* plain;
        const char* ansi;
    };
    // In the nested case the inner closing tag goes back to the outer red, and only the outermost
    // one returns to the default colour. Text with a recognised tag ends in a full reset, while
    // text without one comes back unchanged.
    const Case cases[] = {
        {"plain", "plain", "plain"},
        {"<color=magenta>Cond</color> x", "Cond x", "\x1b[38;2;255;0;255mCond\x1b[39m x\x1b[0m"},
        {"<color=#00FF80>a</color>", "a", "\x1b[38;2;0;255;128ma\x1b[39m\x1b[0m"},
        {"<b>bold</b>", "bold", "\x1b[1mbold\x1b[22m\x1b[0m"},
        {"<color=red>r<color=blue>b</color>r</color>", "rbr",
         "\x1b[38;2;255;0;0mr\x1b[38;2;0;0;255mb\x1b[38;2;255;0;0mr\x1b[39m\x1b[0m"},
        // Not tags: left as written.
        {"List<int> a < b <color=nosuch>", "List<int> a < b <color=nosuch>", "List<int> a < b <color=nosuch>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(Log::StripTags(c.in), c.plain);
        EXPECT_EQ(Log::ToAnsi(c.in), c.ansi);
    }
}

TEST(Log, CaptureRecentAndFileHoldPlainText) {
    const auto folder = std::filesystem::path(testing::TempDir()) / "coinstack-log-test";
    std::filesystem::remove_all(folder);
    DataFolder::SetOverride(folder);
    const bool quiet = Log::quiet();
    Log::SetQuiet(true);
    ASSERT_TRUE(Log::OpenFileInDataFolder());
    {
        Log::Capture capture;
        Debug::Log("<color=magenta>ConditionalPerformer::  a</color>");
        Debug::LogWarning("w");
        Debug::LogError("<b>e</b>");
        EXPECT_EQ(capture.lines(), (std::vector<LogEntry>{{LogLevel::Info, "ConditionalPerformer::  a"},
                                                          {LogLevel::Warning, "w"},
                                                          {LogLevel::Error, "e"}}));
        const auto recent = Log::Recent();
        // The recent list is shared by the whole process and may hold lines from earlier tests, so
        // only a lower bound and the last entry are checked.
        ASSERT_GE(recent.size(), 3u);
        EXPECT_EQ(recent.back(), (LogEntry{LogLevel::Error, "e"}));
    }
    // Closed before the file is read back, so that buffered lines are on disk.
    Log::CloseFile();
    Log::SetQuiet(quiet);
    DataFolder::SetOverride({});
    std::ifstream in(folder / "coinstack.log");
    std::stringstream text;
    text << in.rdbuf();
    // Each line opens with its wall-clock time.
    const std::regex stamped(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} )");
    // The time stamps differ on each run and are cut out before comparing; the full text is
    // printed on failure.
    EXPECT_EQ(std::regex_replace(text.str(), stamped, ""), "[Info] ConditionalPerformer::  a\n[Warning] w\n[Error] e\n")
        << text.str();
    std::filesystem::remove_all(folder);
}

TEST(Log, ANewFileKeepsThePreviousRunAsDotOne) {
    const auto folder = std::filesystem::path(testing::TempDir()) / "coinstack-log-rotate";
    std::filesystem::remove_all(folder);
    const auto path = folder / "coinstack.log";
    Log::Capture quiet;
    const auto read = [](const std::filesystem::path& p) {
        std::ifstream in(p);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    };
    // Opening for the third run moves the second to the .1 name, which replaces the first run's
    // file.
    for (const char* run : {"first run", "second run", "third run"}) {
        ASSERT_TRUE(Log::OpenFile(path));
        Debug::Log(run);
        Log::CloseFile();
    }
    EXPECT_NE(read(path).find("third run"), std::string::npos);
    EXPECT_EQ(read(path).find("second run"), std::string::npos);
    const auto previous = folder / "coinstack.log.1";
    EXPECT_NE(read(previous).find("second run"), std::string::npos);
    EXPECT_EQ(read(previous).find("first run"), std::string::npos) << "one generation is kept";
    std::filesystem::remove_all(folder);
}

TEST(Log, TheTerminalShowsNoticesAndDiagnosticsOnlyWhenVerbose) {
    const bool quiet = Log::quiet();
    const bool verbose = Log::verbose();
    Log::SetQuiet(false);
    // Colour codes would otherwise have to be part of the expected strings.
    Log::SetColourMode(Log::ColourMode::Never);
    struct Case {
        bool verbose;
        const char* out;
        const char* err;
    };
    // Without verbose the two Debug lines stay off the terminal and the two notices remain. Info
    // goes to standard output, warnings and errors to standard error.
    const Case cases[] = {
        {false, "where from\n", "Warning: refused value\n"},
        {true, "chatter\nwhere from\n", "Error: Setup Player\nWarning: refused value\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.verbose);
        Log::SetVerbose(c.verbose);
        // Passing false lets lines go on to the terminal while they are captured, which this test
        // needs in order to read both streams.
        Log::Capture all(false);
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        Debug::Log("chatter");
        Debug::LogError("Setup Player");
        Log::Notice(LogLevel::Info, "where from");
        Log::Notice(LogLevel::Warning, "refused value");
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.out);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.err);
        // Captures and the recent list get every line whatever the terminal shows.
        EXPECT_EQ(all.lines().size(), 4u);
        EXPECT_EQ(all.lines()[1], (LogEntry{LogLevel::Error, "Setup Player", LogChannel::Diagnostic}));
        EXPECT_EQ(all.lines()[3], (LogEntry{LogLevel::Warning, "refused value", LogChannel::Notice}));
    }
    Log::SetVerbose(verbose);
    Log::SetQuiet(quiet);
    Log::SetColourMode(Log::ColourMode::Auto);
}

TEST(Log, AFullRecentListDropsDiagnosticsBeforeNotices) {
    Log::Capture quiet;
    Log::ClearRecent();
    Log::Notice(LogLevel::Warning, "start-up warning");
    for (std::size_t i = 0; i < Log::kRecentCapacity + 40; ++i) Debug::LogError("chatter " + std::to_string(i));
    Log::Notice(LogLevel::Error, "late error");
    const auto recent = Log::Recent();
    // Two notices leave room for kRecentCapacity - 2 diagnostics. Of the kRecentCapacity + 40
    // written, the oldest 42 are dropped, so the first one kept is number 42.
    ASSERT_EQ(recent.size(), Log::kRecentCapacity);
    EXPECT_EQ(recent.front().text, "start-up warning");
    EXPECT_EQ(recent.back().text, "late error");
    // The diagnostics kept are the newest ones, in order.
    EXPECT_EQ(recent[1].text, "chatter " + std::to_string(Log::kRecentCapacity + 40 - (Log::kRecentCapacity - 2)));
    Log::ClearRecent();
}

TEST(DataFolder, EnvironmentAndOverride) {
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    // Copied because setenv may invalidate the pointer that getenv returned; afterwards the
    // pointer is only tested for null.
    const std::string saved = oldXdg ? oldXdg : "";
    setenv("XDG_DATA_HOME", "/tmp/xdg-test", 1);
    EXPECT_EQ(DataFolder::DefaultPath(), std::filesystem::path("/tmp/xdg-test/coinstack"));
    // A relative path is not accepted, so the default under the home folder applies. The check
    // reads HOME directly and needs it to be set.
    setenv("XDG_DATA_HOME", "relative/ignored", 1);
    EXPECT_EQ(DataFolder::DefaultPath(), std::filesystem::path(std::getenv("HOME")) / ".local/share/coinstack");
    // An unset variable is removed again and not set to an empty string, since the two are
    // different states.
    if (oldXdg) setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else unsetenv("XDG_DATA_HOME");

    const auto folder = std::filesystem::path(testing::TempDir()) / "coinstack-data-test" / "nested";
    // Removes the parent as well, so that creating the folder has to make two levels.
    std::filesystem::remove_all(folder.parent_path());
    DataFolder::SetOverride(folder);
    EXPECT_EQ(DataFolder::Path(), folder);
    EXPECT_TRUE(std::filesystem::is_directory(folder)) << "created on first use";

    // A folder that cannot exist (a file is in the way) is reported, not thrown.
    std::ofstream(folder / "file") << "x";
    DataFolder::SetOverride(folder / "file" / "sub");
    Log::Capture capture;
    std::string error;
    EXPECT_FALSE(DataFolder::Ensure(&error));
    // The failure reaches the log exactly once as well as the caller's error string.
    EXPECT_EQ(capture.lines().size(), 1u);
    EXPECT_NE(error.find("Cannot use the data folder"), std::string::npos);
    DataFolder::SetOverride({});
    std::filesystem::remove_all(folder.parent_path());
}
