#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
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
        ASSERT_GE(recent.size(), 3u);
        EXPECT_EQ(recent.back(), (LogEntry{LogLevel::Error, "e"}));
    }
    Log::CloseFile();
    Log::SetQuiet(quiet);
    DataFolder::SetOverride({});
    std::ifstream in(folder / "coinstack.log");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "[Info] ConditionalPerformer::  a\n[Warning] w\n[Error] e\n");
    std::filesystem::remove_all(folder);
}

TEST(DataFolder, EnvironmentAndOverride) {
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    const std::string saved = oldXdg ? oldXdg : "";
    setenv("XDG_DATA_HOME", "/tmp/xdg-test", 1);
    EXPECT_EQ(DataFolder::DefaultPath(), std::filesystem::path("/tmp/xdg-test/coinstack"));
    setenv("XDG_DATA_HOME", "relative/ignored", 1);
    EXPECT_EQ(DataFolder::DefaultPath(), std::filesystem::path(std::getenv("HOME")) / ".local/share/coinstack");
    if (oldXdg) setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else unsetenv("XDG_DATA_HOME");

    const auto folder = std::filesystem::path(testing::TempDir()) / "coinstack-data-test" / "nested";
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
    EXPECT_EQ(capture.lines().size(), 1u);
    EXPECT_NE(error.find("Cannot use the data folder"), std::string::npos);
    DataFolder::SetOverride({});
    std::filesystem::remove_all(folder.parent_path());
}
