/*
 * Runs the built game binary as a child process and judges its simulate command by exit code,
 * printed text and the files it leaves behind. Refused arguments, a short real run and the
 * settings overrides each have a test; the overrides are called directly, without a process. The
 * process tests work in a fresh directory under the test temp directory, pass it to the command
 * and delete it at the end. A failed check prints the command's own output, since that is where
 * the reason is found.
 */
#include <gtest/gtest.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include "app/SimulateTool.h"

namespace fs = std::filesystem;

namespace {

// The child's exit code, and its standard output and error merged into one text.
struct RunResult {
    int code;
    std::string out;
};

// The arguments go through a shell as they are, so a path containing blanks would be split.
// Redirecting the error stream lets the tests find messages whichever stream they were written to.
RunResult RunGame(const std::string& args) {
    FILE* p = popen((std::string(COINSTACK_BINARY) + " " + args + " 2>&1").c_str(), "r");
    std::string out;
    char buf[4096];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    // The pipe has been read to its end by now, so the child cannot be stuck on a full pipe while
    // pclose waits for it. The result is a wait status, from which the exit code still has to be
    // extracted.
    const int status = pclose(p);
    return {WEXITSTATUS(status), out};
}

// Leftovers of an earlier run are removed first, otherwise an old summary or chart could pass for
// a new one. Each test needs its own name, or one would delete the other's directory.
fs::path Fresh(const std::string& name) {
    const fs::path dir = fs::path(testing::TempDir()) / ("coinstack-simulate-" + name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// Binary mode keeps the bytes of the PNG unchanged. A file that cannot be opened gives an empty
// string, which the callers' parsing or size checks then reject.
std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

TEST(SimulateTool, BadValuesAreRefusedBeforeAnythingPlays) {
    const fs::path dir = Fresh("bad");
    std::ofstream(dir / "broken.json") << "{ not json";
    // The first variant is valid and the second is not: one bad line is enough to refuse the whole
    // sweep.
    std::ofstream(dir / "sweep.txt") << "cheap: gameplaySettings.startingBudget=500\n"
                                        "wrong: gameplaySettings.noSuchKey=1\n";
    std::ofstream(dir / "empty.txt") << "# nothing\n";
    const std::string out = " --out " + (dir / "out").string();
    const struct {
        std::string args;
        const char* needle;
    } cases[] = {
        {"simulate", "--hours is required"},
        {"simulate --hours 0" + out, "--hours 0 is out of range"},
        {"simulate --hours -2" + out, "out of range"},
        {"simulate --hours lots" + out, "--hours"},
        {"simulate --hours 1 --policy lazy" + out, "--policy 'lazy' is not a policy; give one of: greedy, builder"},
        {"simulate --hours 1 --ads sometimes" + out, "--ads 'sometimes': give always, never or a share from 0 to 1"},
        {"simulate --hours 1 --ads 1.5" + out, "--ads '1.5'"},
        {"simulate --hours 1 --settings " + (dir / "broken.json").string() + out, "is not a JSON object"},
        {"simulate --hours 1 --settings " + (dir / "missing.json").string() + out, "cannot read"},
        {"simulate --hours 1 --sweep " + (dir / "sweep.txt").string() + out,
         "variant 'wrong': the settings have no 'gameplaySettings.noSuchKey'"},
        {"simulate --hours 1 --sweep " + (dir / "empty.txt").string() + out, "lists no variant"},
        {"simulate --hours 1 --jobs 0" + out, "--jobs must be at least 1"},
    };
    // Rows are checked without stopping, so one run shows every message that has changed.
    for (const auto& c : cases) {
        const RunResult r = RunGame(c.args);
        EXPECT_EQ(r.code, 2) << c.args << "\n" << r.out;
        EXPECT_NE(r.out.find(c.needle), std::string::npos) << c.args << "\n" << r.out;
    }
    fs::remove_all(dir);
}

// The rows work on one document in turn, so a refused row must leave behind what earlier rows
// wrote. The checks after the loop look at the final state.
TEST(SimulateTool, OverridesChangeOnlyKeysTheSettingsHave) {
    nlohmann::json doc = {{"gameplaySettings",
                           {{"startingBudget", 100},
                            {"rewardVideos", {{"autoExchanger", {{"Cooldown ", 90000}}}}},
                            {"room", nlohmann::json::array({{{"price", 50}}, {{"price", 250}}})}}}};
    const struct {
        const char* assignment;
        bool ok;
        const char* why;
    } cases[] = {
        {"gameplaySettings.startingBudget=250", true, ""},
        // A key written with a blank at its end in the document is found without it.
        {"gameplaySettings.rewardVideos.autoExchanger.Cooldown=60000", true, ""},
        {"gameplaySettings.room.1.price=300", true, ""},
        {"gameplaySettings.room.2.price=300", false, "not an index of a list of 2"},
        {"gameplaySettings.startingBudget=many", false, "not 'many'"},
        {"gameplaySettings.rewardVideos=1", false, "holds"},
        {"gameplaySettings.startBudget=1", false, "the settings have no 'gameplaySettings.startBudget'"},
        {"=1", false, "is not key=value"},
    };
    for (const auto& c : cases) {
        // A new string for each row, so a reason left by an earlier refusal cannot satisfy a later
        // one.
        std::string why;
        EXPECT_EQ(ApplySettingsOverride(doc, c.assignment, why), c.ok) << c.assignment;
        EXPECT_NE(why.find(c.why), std::string::npos) << c.assignment << ": " << why;
    }
    // Still 250: the later attempt to set it to 'many' was refused without touching it.
    EXPECT_EQ(doc["gameplaySettings"]["startingBudget"], 250);
    // Read with the trailing blank. Had the override added a second key without it, this one would
    // still hold 90000.
    EXPECT_EQ(doc["gameplaySettings"]["rewardVideos"]["autoExchanger"]["Cooldown "], 60000);
    // List indices count from zero, so room.1 is the second entry, whose price was 250.
    EXPECT_EQ(doc["gameplaySettings"]["room"][1]["price"], 300);
}

// Two minutes of the real game: the autopilot chooses a look, buys the first farm and the bank,
// carries coins to the bank and checks every invariant each minute.
TEST(SimulateTool, TheAutopilotPlaysTheStartAndTheFilesSayWhatHappened) {
    const fs::path dir = Fresh("play");
    // 0.034 hours is 122.4 seconds. The seed is given so that the run does not depend on a
    // default.
    const RunResult r = RunGame("simulate --hours 0.034 --soak --seed 3 --out " + dir.string());
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("purchases"), std::string::npos) << r.out;
    // A broken invariant would be reported with this text, so its absence is what is checked.
    EXPECT_EQ(r.out.find("soak: at"), std::string::npos) << r.out;

    const nlohmann::json s = nlohmann::json::parse(Read(dir / "summary.json"));
    EXPECT_GE(s["purchases"].get<int>(), 2) << s.dump(2);
    EXPECT_GE(s["firstPurchase"].get<double>(), 0.0);
    EXPECT_LE(s["firstPurchase"].get<double>(), 30.0);
    // JSON object keys are strings, so the tier is looked up as text.
    EXPECT_TRUE(s["tierAt"].contains("2")) << s.dump(2);
    double shares = 0;
    for (const auto& [name, v] : s["shares"].items()) shares += v.get<double>();
    // The activities divide the whole time between them. The tolerance only covers rounding in the
    // sum.
    EXPECT_NEAR(shares, 1.0, 1e-6);
    EXPECT_GT(s["shares"]["walking"].get<double>(), 0.0);
    EXPECT_GT(s["shares"]["exchanging"].get<double>() + s["shares"]["collecting"].get<double>(), 0.0);

    // A row every five game seconds, the header first.
    const std::string csv = Read(dir / "timeline.csv");
    // Searching backwards from position 0 can only match at the very start, so this is a test for
    // the prefix.
    EXPECT_EQ(csv.rfind("seconds,dollars,crypto,earned,tier,rooms,bought,upgrades,activity\n", 0), 0u);
    // 122.4 s at one row every 5 s gives about 24 rows, and the header adds a line, so the bound
    // leaves a little room.
    EXPECT_GE(std::count(csv.begin(), csv.end(), '\n'), 24);
    const std::string png = Read(dir / "chart.png");
    ASSERT_GT(png.size(), 1000u);
    // A PNG file starts with one non-text byte followed by these three letters.
    EXPECT_EQ(png.substr(1, 3), "PNG");
    fs::remove_all(dir);
}
