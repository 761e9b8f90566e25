// The "settings check" and "settings dump" commands.
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include "app/SettingsTool.h"
#include "services/SettingsServer.h"

namespace fs = std::filesystem;

namespace {

// What a test can judge a command by: its exit code and the text it wrote to standard output.
struct ToolRun {
    int code;
    std::string out;
};

// Runs the command inside the test process with both output streams captured. The arguments start
// with the command word, without a program name. The error text is fetched and dropped because
// fetching is what ends the capture; without it the next capture of that stream would fail.
ToolRun RunTool(const std::vector<std::string>& args) {
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    const int code = RunSettingsTool(args);
    ToolRun run{code, ::testing::internal::GetCapturedStdout()};
    ::testing::internal::GetCapturedStderr();
    return run;
}

// One temporary folder serves both for input documents and as the --data-dir of the dump command,
// so a file written here under the cache's name is found as the cache. The process id keeps
// parallel runs apart, and TearDown empties the place for the next test in the same process.
class SettingsTool : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("coinstack-tool-" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    // The temporary stream is closed at the end of its statement, so the text is on disk before
    // the path is returned.
    std::string Write(const std::string& name, const std::string& text) {
        std::ofstream(dir / name) << text;
        return (dir / name).string();
    }
    fs::path dir;
};

TEST_F(SettingsTool, TheShippedDocumentIsCleanAndComplete) {
    // With --complete a missing key counts as a problem too, so a newly added setting also needs
    // its entry in the shipped document.
    const ToolRun run = RunTool({"check", COINSTACK_SOURCE_DIR "/assets/settings.json", "--complete"});
    EXPECT_EQ(run.code, 0) << run.out;
    EXPECT_NE(run.out.find("no problems"), std::string::npos);
}

TEST_F(SettingsTool, ProblemsAreListedWithTheirKeyPath) {
    // Three separate problems: a string where an integer belongs, "Cooldown" without the trailing
    // space of the real key, and a negative duration. The check goes on after the first one and
    // counts them all.
    const std::string file = Write("bad.json", R"({"gameplaySettings": {"startingBudget": "100",
        "rewardVideos": {"extraTrader": {"Cooldown": 5000}, "cashRain": {"duration": -1}}}})");
    const ToolRun run = RunTool({"check", file});
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.out.find("gameplaySettings.startingBudget: wrong type: expected an integer, found a string"),
              std::string::npos)
        << run.out;
    // The real key differs from the one found just by a space at its end, so the hint quotes it.
    EXPECT_NE(run.out.find(
                  "gameplaySettings.rewardVideos.extraTrader.Cooldown: unknown key (did you mean \"Cooldown \"?)"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("gameplaySettings.rewardVideos.cashRain.duration: out of range"), std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("3 problems"), std::string::npos) << run.out;
}

TEST_F(SettingsTool, NumbersBeyondDoubleRangeAreProblemsWithTheirPath) {
    // Both numbers are valid JSON but exceed a double's range of about 1.8e308. The report repeats
    // them as written instead of as infinity, and array entries get their index in the path.
    const ToolRun run = RunTool({"check", Write("huge.json", R"({"gameplaySettings": {"startingBudget": 1e309,
        "upgrades": {"purchaseRoomPrice": [-1e309]}}})")});
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.out.find("gameplaySettings.startingBudget: out of range: 1e309"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("gameplaySettings.upgrades.purchaseRoomPrice[0]: out of range: -1e309"), std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("2 problems"), std::string::npos) << run.out;
}

TEST_F(SettingsTool, APartialDocumentIsCleanUnlessCompletenessIsAsked) {
    const std::string file = Write("partial.json", R"({"gameplaySettings": {"startingBudget": 10}})");
    EXPECT_EQ(RunTool({"check", file}).code, 0);
    // The same file passes without the flag and fails with it. A missing section is named by its
    // own path, here gameplaySettings.upgrades.
    const ToolRun complete = RunTool({"check", file, "--complete"});
    EXPECT_EQ(complete.code, 1);
    EXPECT_NE(complete.out.find("gameplaySettings.upgrades: missing key"), std::string::npos) << complete.out;
}

TEST_F(SettingsTool, UnreadableOrMalformedFilesFail) {
    // Exit code 1 stands for a document that has problems or cannot be read, while 2 is kept for a
    // wrong command line.
    EXPECT_EQ(RunTool({"check", (dir / "absent.json").string()}).code, 1);
    const ToolRun run = RunTool({"check", Write("broken.json", "{\"gameplaySettings\": ")});
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.out.find("not a valid document"), std::string::npos);
}

TEST_F(SettingsTool, BadCommandLinesExitWithTwo) {
    // In order: no command, a command without its file, an unknown command, an option without its
    // value, and an unknown option.
    EXPECT_EQ(RunTool({}).code, 2);
    EXPECT_EQ(RunTool({"check"}).code, 2);
    EXPECT_EQ(RunTool({"frobnicate"}).code, 2);
    EXPECT_EQ(RunTool({"dump", "--settings-url"}).code, 2);
    EXPECT_EQ(RunTool({"dump", "--colour"}).code, 2);
}

TEST_F(SettingsTool, DumpPrintsTheMergedDocument) {
    // The name has to be that of the loader's cache file. With no address given, dump finds it
    // through --data-dir and lays 999 over the local budget; the returned path itself is not
    // needed.
    const std::string cache = Write("settings_cache.json", R"({"gameplaySettings": {"startingBudget": 999}})");
    (void)cache;
    const ToolRun run =
        RunTool({"dump", "--data-dir", dir.string(), "--local", COINSTACK_SOURCE_DIR "/assets/settings.json"});
    ASSERT_EQ(run.code, 0);
    // parse() throws on anything that is not JSON, so dump must keep other messages off standard
    // output.
    const auto doc = nlohmann::json::parse(run.out);
    EXPECT_EQ(doc["gameplaySettings"]["startingBudget"], 999);
    // The dumped key keeps its trailing space, the spelling that the check command accepts.
    EXPECT_TRUE(doc["gameplaySettings"]["rewardVideos"]["extraTrader"].contains("Cooldown "));
    EXPECT_DOUBLE_EQ(
        doc["gameplaySettings"]["upgrades"]["exchanger"]["UpgradeRatePrice"]["stageIncrease"].get<double>(), 0.05);
}

TEST_F(SettingsTool, DumpTakesTheRemoteDocumentFromTheGivenAddress) {
    SettingsServer server;
    server.Serve(R"({"gameplaySettings": {"rewardVideos": {"extraTrader": {"duration": 12345}}}})");
    const ToolRun run = RunTool({"dump", "--settings-url", server.Url(), "--data-dir", dir.string()});
    ASSERT_EQ(run.code, 0);
    const auto doc = nlohmann::json::parse(run.out);
    EXPECT_EQ(doc["gameplaySettings"]["rewardVideos"]["extraTrader"]["duration"], 12345);
    // Dump takes the same path as a normal load and therefore leaves a cache file in the data
    // folder.
    EXPECT_TRUE(fs::exists(dir / "settings_cache.json"));
}

}  // namespace
