// "coinstack save inspect" and "coinstack save convert" on good and bad files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include "app/SaveTool.h"
#include "persistence/GameDataFormat.h"
#include "persistence/SaveSchema.h"
#include "production/StorageData.h"

namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes exact for the comparisons below. A file that cannot be opened reads
// as an empty string, not as an error.
std::string ReadBytes(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}
fs::path Fixture(const std::string& name) { return fs::path(COINSTACK_FIXTURES_DIR) / "nrbf" / name; }

// What one call of the tool gave back: its exit code and the text it wrote to each stream.
struct ToolRun {
    int code;
    std::string out, err;
};
// Runs the tool inside this process, so both captures start before the call and end after it.
// gtest allows one capture per stream at a time, so each must be ended here before the next call
// starts its own.
ToolRun Tool(const std::vector<std::string>& args) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    int code = RunSaveTool(args);
    std::string out = testing::internal::GetCapturedStdout();
    return {code, out, testing::internal::GetCapturedStderr()};
}

TEST(SaveTool, InspectPrintsTheGraphAsJson) {
    for (const char* name : {"fresh", "midgame"}) {
        ToolRun r = Tool({"inspect", Fixture(std::string(name) + ".dat").string()});
        ASSERT_EQ(r.code, 0) << r.err;
        // Both sides are parsed, so spacing does not count, but ordered_json also compares the
        // order of the keys.
        EXPECT_EQ(nlohmann::ordered_json::parse(r.out),
                  nlohmann::ordered_json::parse(ReadBytes(Fixture(std::string(name) + ".json"))));
    }
    ToolRun mid = Tool({"inspect", Fixture("midgame.dat").string()});
    // A tick is 100 ns, so the time needs seven decimals: the last seven digits of the tick count
    // below, 7890123, are the fraction of the second. The raw text is searched, so a count rounded
    // to a double would not match.
    EXPECT_NE(mid.out.find("\"iso\": \"2026-03-04T12:34:56.7890123\""), std::string::npos);
    EXPECT_NE(mid.out.find("\"ticks\": 639082244967890123"), std::string::npos);
}

TEST(SaveTool, InspectMarksWhatTheGameWouldNotTakeAsItIs) {
    const fs::path file = fs::temp_directory_path() / ("coinstack-inspect-" + std::to_string(::getpid()) + ".dat");
    // Writes a save with one record under key 3 of the entity under key 1. The stream closes when
    // the lambda returns, so the bytes are on disk before the tool opens the file.
    auto write = [&](std::shared_ptr<SaveRecord> record) {
        auto entity = std::make_shared<DataDictionary>();
        entity->Add(3, record);
        auto top = std::make_shared<DataDictionary>();
        top->Add(1, entity);
        std::ofstream f(file, std::ios::binary);
        f << GameDataFormat::Serialize(GlobalGameData(DateTime(1, DateTimeKind::Local), top));
    };
    // Index 0 at both levels is enough because write puts a single entry in each dictionary.
    auto record = [](const ToolRun& r) {
        return nlohmann::ordered_json::parse(r.out)["data"]["entries"][0]["value"]["entries"][0]["value"];
    };

    write(std::make_shared<StorageData>(std::vector<ResourceData>{{1, -5}}, 1, -3, -5));
    ToolRun r = Tool({"inspect", file.string()});
    ASSERT_EQ(r.code, 0) << r.err;
    // Replaced values leave the exit code at 0 and stderr empty; they are told as notes in the
    // JSON.
    EXPECT_TRUE(r.err.empty()) << r.err;
    auto storage = record(r);
    EXPECT_EQ(storage["capacity"], -3);  // the file's value, with the note of what the game uses
    EXPECT_EQ(storage["price"], -5);
    EXPECT_EQ(storage["$notes"],
              nlohmann::ordered_json::array(
                  {"StorageData.capacity is -3, outside 0 to 2147483647; 0 is used",
                   "StorageData.price is -5, outside 0 to 2147483647; the price of its level is used"}));
    EXPECT_EQ(storage["resourceCounts"]["items"][0]["$notes"][0],
              "StorageData.resourceCounts[0].countResource is -5, outside 0 to 2147483647; 0 is used");

    // A record the game does not know: shown, marked where loading stops, and said on stderr.
    struct Stray : SaveRecord {
        static const SaveSchema& RecordSchema() {
            static const SaveSchema s = SaveSchema::Record<Stray>("StrayData").Member<&Stray::on>("on");
            return s;
        }
        const SaveSchema* Schema() const override { return &RecordSchema(); }
        bool on = true;
    };
    write(std::make_shared<Stray>());
    r = Tool({"inspect", file.string()});
    ASSERT_EQ(r.code, 0) << r.err;
    // The exit code is still 0: the file could be read and shown, even though the game would
    // refuse it.
    EXPECT_EQ(record(r)["$error"], "unknown record class StrayData");
    EXPECT_NE(r.err.find("the game would not load it: unknown record class StrayData"), std::string::npos) << r.err;
    fs::remove(file);
}

TEST(SaveTool, ConvertRoundTripsEveryFixtureExactly) {
    const fs::path out = fs::temp_directory_path() / ("coinstack-convert-" + std::to_string(::getpid()) + ".dat");
    for (const char* name : {"fresh.dat", "midgame.dat"}) {
        ToolRun r = Tool({"convert", Fixture(name).string(), out.string()});
        ASSERT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(ReadBytes(out), ReadBytes(Fixture(name))) << name;
        // Under our own library name only the library record differs.
        r = Tool({"convert", Fixture(name).string(), out.string(), "--library", "Coinstack.Records"});
        ASSERT_EQ(r.code, 0) << r.err;
        std::string ours = ReadBytes(out), theirs = ReadBytes(Fixture(name));
        const std::string fixtureLib = "GameRecords, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
        auto at = theirs.find(fixtureLib);
        ASSERT_NE(at, std::string::npos);
        // The name is stored behind one length byte, so the swap starts at at - 1 and replaces
        // that byte and the 66 old characters with 17 and the 17 new ones. Another name needs its
        // own length here, and from 128 characters on the length takes more than one byte.
        theirs.replace(at - 1, fixtureLib.size() + 1, std::string(1, char(17)) + "Coinstack.Records");
        EXPECT_EQ(ours, theirs) << name;
    }
    fs::remove(out);
}

TEST(SaveTool, UnreadableFilesFailWithTheOffset) {
    const fs::path bad = fs::temp_directory_path() / ("coinstack-bad-" + std::to_string(::getpid()) + ".dat");
    {
        // The inner block closes the stream, so the cut file is complete on disk before the tool
        // reads it.
        std::ofstream f(bad, std::ios::binary);
        f << ReadBytes(Fixture("midgame.dat")).substr(0, 700);
    }
    ToolRun r = Tool({"inspect", bad.string()});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("at byte offset"), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.empty());
    const fs::path out = bad.string() + ".out";
    r = Tool({"convert", bad.string(), out.string()});
    EXPECT_EQ(r.code, 1);
    // A failed conversion must not leave a partial output file behind.
    EXPECT_FALSE(fs::exists(out));
    r = Tool({"inspect", "/nonexistent/GameData.dat"});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("/nonexistent/GameData.dat"), std::string::npos);
    // Wrong usage gives 2, unlike the 1 of a file that cannot be read: no command, a command
    // without its file, an unknown command.
    EXPECT_EQ(Tool({}).code, 2);
    EXPECT_EQ(Tool({"inspect"}).code, 2);
    EXPECT_EQ(Tool({"frobnicate", "x"}).code, 2);
    fs::remove(bad);
}

}  // namespace
