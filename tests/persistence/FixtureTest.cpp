// Save files written by an independent .NET serializer load with their exact values and
// are written back byte for byte.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include "events/ElectricityShutDownData.h"
#include "persistence/GameDataFormat.h"
#include "persistence/nrbf/NrbfJson.h"
#include "persistence/nrbf/NrbfReader.h"
#include "persistence/nrbf/NrbfWriter.h"
#include "player/PlayerData.h"
#include "production/StorageData.h"
#include "services/AudioSettingsData.h"
#include "world/ChunkData.h"

namespace {

// The fixtures carry this library name in their bytes, so it has to be passed to Serialize
// wherever the output is compared byte for byte.
const std::string FixtureLibrary = "GameRecords, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

// Binary mode keeps line-ending bytes as they are. A file that cannot be opened yields an empty
// string rather than an error, which is why the first test checks for emptiness before reading.
std::string ReadFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}
std::string Fixture(const std::string& name) { return ReadFile(std::string(COINSTACK_FIXTURES_DIR) + "/nrbf/" + name); }

// The parameter is a base name that stands for a pair: the .dat file with the serialized bytes and
// the .json file with the expected content.
class FixtureFiles : public ::testing::TestWithParam<const char*> {};

// Goes from bytes to the generic graph and back without the game's record classes, so a failure
// here points to the reader or writer and not to a record type.
TEST_P(FixtureFiles, GenericGraphRoundTripsByteForByte) {
    const std::string bytes = Fixture(std::string(GetParam()) + ".dat");
    ASSERT_FALSE(bytes.empty());
    NrbfReadResult r = NrbfReader::Read(bytes);
    ASSERT_TRUE(r.ok()) << r.error;
    std::string out, error;
    ASSERT_TRUE(NrbfWriter::Write(*r.graph, out, &error)) << error;
    EXPECT_EQ(out, bytes);
}

// The ordered JSON type compares members in sequence, so the order of the fields must match as
// well as their values.
TEST_P(FixtureFiles, GraphRendersAsTheWritersJson) {
    NrbfReadResult r = NrbfReader::Read(Fixture(std::string(GetParam()) + ".dat"));
    ASSERT_TRUE(r.ok()) << r.error;
    const auto expected = nlohmann::ordered_json::parse(Fixture(std::string(GetParam()) + ".json"));
    EXPECT_EQ(NrbfJson::Render(*r.graph), expected);
}

// Takes the long way round: bytes to records, records to new bytes, those to a graph, and the
// graph to JSON. A field lost or changed in either direction shows up as a difference in the
// document.
TEST_P(FixtureFiles, RecordsLoadWithTheJsonValues) {
    auto loaded = GameDataFormat::Deserialize(Fixture(std::string(GetParam()) + ".dat"));
    ASSERT_TRUE(loaded.ok()) << loaded.error;
    // Our own layout of the loaded records renders to the same document.
    const auto expected = nlohmann::ordered_json::parse(Fixture(std::string(GetParam()) + ".json"));
    NrbfReadResult ours = NrbfReader::Read(GameDataFormat::Serialize(*loaded.data));
    ASSERT_TRUE(ours.ok()) << ours.error;
    EXPECT_EQ(NrbfJson::Render(*ours.graph), expected);
}

// The strictest of the four checks: the records themselves must hold enough to rebuild the file
// exactly, including the order of dictionary entries.
TEST_P(FixtureFiles, OurWriterReproducesTheDotNetBytes) {
    const std::string bytes = Fixture(std::string(GetParam()) + ".dat");
    auto loaded = GameDataFormat::Deserialize(bytes);
    ASSERT_TRUE(loaded.ok()) << loaded.error;
    EXPECT_EQ(GameDataFormat::Serialize(*loaded.data, FixtureLibrary), bytes);
}

// Each of the four parameterized tests runs once per name, eight runs in all. A further fixture
// needs both its .dat and its .json file.
INSTANTIATE_TEST_SUITE_P(Fixtures, FixtureFiles, ::testing::Values("fresh", "midgame"));

TEST(FixtureValues, MidgameHoldsThePlayersRecords) {
    auto loaded = GameDataFormat::Deserialize(Fixture("midgame.dat"));
    ASSERT_TRUE(loaded.ok()) << loaded.error;
    const GlobalGameData& root = *loaded.data;
    // A tick is 100 nanoseconds, so the last seven digits are the fraction of a second: 7890123
    // here is the .7890123 of the ISO text below.
    EXPECT_EQ(root.lastGameDate.ticks, 639082244967890123LL);
    EXPECT_EQ(root.lastGameDate.kind, DateTimeKind::Local);
    EXPECT_EQ(root.lastGameDate.ToIsoString(), "2026-03-04T12:34:56.7890123");
    ASSERT_EQ(root.data->Count(), 3u);

    // The cast gives null when the entry is of another type, so each one is asserted before it is
    // dereferenced.
    auto player = std::dynamic_pointer_cast<DataDictionary>(root.data->Get(10));
    ASSERT_TRUE(player);
    auto pd = std::dynamic_pointer_cast<PlayerData>(player->Get(0));
    ASSERT_TRUE(pd);
    ASSERT_EQ(pd->resourceCounts.size(), 5u);
    EXPECT_EQ(pd->resourceCounts[4].numberResource, 4);
    EXPECT_EQ(pd->resourceCounts[4].countResource, 123456);
    EXPECT_EQ(pd->lastChunkIndex, 6);
    EXPECT_EQ(pd->skinSettings, SkinSettings(1, 0, 2));
    EXPECT_EQ(pd->totalCollectedMoney, 987654);
    EXPECT_TRUE(pd->sawExtratrader);
    EXPECT_FALSE(pd->sawCashRain);
    EXPECT_EQ(pd->level, 7);
    auto audio = std::dynamic_pointer_cast<AudioSettingsData>(player->Get(1));
    ASSERT_TRUE(audio);
    EXPECT_TRUE(audio->MusicIsActive);
    EXPECT_FALSE(audio->SoundsIsActive);
    auto power = std::dynamic_pointer_cast<ElectricityShutDownData>(player->Get(2));
    ASSERT_TRUE(power);
    // This is 269296655556 ticks before the save's own stamp, which puts it at 05:06:07.1234567 on
    // the same day.
    EXPECT_EQ(power->ShutDownStartDate.ticks, 639081975671234567LL);
    EXPECT_TRUE(power->ShutDownEnabled);

    auto world = std::dynamic_pointer_cast<DataDictionary>(root.data->Get(20));
    ASSERT_TRUE(world);
    auto storage = std::dynamic_pointer_cast<StorageData>(world->Get(7));
    ASSERT_TRUE(storage);
    EXPECT_EQ(storage->capacity, 200);
    EXPECT_EQ(storage->level, 2);
    EXPECT_EQ(storage->price, 600);
    ASSERT_EQ(storage->resourceCounts.size(), 2u);
    EXPECT_EQ(storage->resourceCounts[1].countResource, 12);
    // Three levels of child dictionaries.
    auto child = std::dynamic_pointer_cast<DataDictionary>(world->Get(8));
    ASSERT_TRUE(child);
    auto grandChild = std::dynamic_pointer_cast<DataDictionary>(child->Get(3));
    ASSERT_TRUE(grandChild);
    auto deepest = std::dynamic_pointer_cast<DataDictionary>(grandChild->Get(2));
    ASSERT_TRUE(deepest);
    EXPECT_TRUE(std::dynamic_pointer_cast<BotData>(deepest->Get(1)));
    // The cast to BotData would also accept a derived type; this second check makes sure the entry
    // was not loaded as a SlaveData.
    EXPECT_FALSE(std::dynamic_pointer_cast<SlaveData>(deepest->Get(1)));
    EXPECT_TRUE(std::dynamic_pointer_cast<SlaveData>(deepest->Get(0)));

    // Rooms were inserted out of key order; the order is kept.
    auto rooms = std::dynamic_pointer_cast<DataDictionary>(root.data->Get(30));
    ASSERT_TRUE(rooms);
    std::vector<int> keys;
    for (auto& e : rooms->Entries()) keys.push_back(e.first);
    // A container sorted by key would give 0, 1, 2, 3 here, and the rewritten file would no longer
    // match its source.
    EXPECT_EQ(keys, (std::vector<int>{3, 0, 2, 1}));
    EXPECT_FALSE(std::dynamic_pointer_cast<ChunkData>(rooms->Get(3))->isActive);
}

TEST(FixtureValues, FreshRootHasAnUntouchedDictionary) {
    auto loaded = GameDataFormat::Deserialize(Fixture("fresh.dat"));
    ASSERT_TRUE(loaded.ok()) << loaded.error;
    // Exactly 739616 days of 864000000000 ticks each, so the time of day is midnight.
    EXPECT_EQ(loaded.data->lastGameDate.ticks, 639028224000000000LL);
    ASSERT_TRUE(loaded.data->data);
    EXPECT_EQ(loaded.data->data->Count(), 0u);
    // A count of zero does not tell a dictionary that never held anything from one that was
    // emptied. The record keeps that difference separately, and here the storage was never
    // allocated.
    EXPECT_FALSE(loaded.data->data->Allocated());
}

}  // namespace
