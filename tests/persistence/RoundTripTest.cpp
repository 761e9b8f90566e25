// Every record class survives writing and reading back with all its values.
#include <gtest/gtest.h>

#include "events/ElectricityShutDownData.h"
#include "persistence/GameDataFormat.h"
#include "persistence/nrbf/NrbfReader.h"
#include "persistence/nrbf/NrbfWriter.h"
#include "player/PlayerData.h"
#include "production/StorageData.h"
#include "services/AudioSettingsData.h"
#include "upgrades/ObjectData.h"
#include "world/ChunkData.h"

namespace {

// Gives null for a null record or one of another class, but accepts classes derived from T. A
// successful cast therefore doesn't prove the exact class.
template <typename T>
std::shared_ptr<T> As(const std::shared_ptr<SaveRecord>& r) {
    return std::dynamic_pointer_cast<T>(r);
}

// An ASSERT can't be used in a function that returns a value, so a failed load is recorded here
// and execution goes on. Callers check the returned pointer before they use it.
std::shared_ptr<GlobalGameData> RoundTrip(const GlobalGameData& root) {
    auto loaded = GameDataFormat::Deserialize(GameDataFormat::Serialize(root));
    EXPECT_TRUE(loaded.ok()) << loaded.error;
    return loaded.data;
}

TEST(RoundTrip, EveryRecordClassKeepsItsValues) {
    auto entity = std::make_shared<DataDictionary>();
    entity->Add(0, std::make_shared<ObjectData>(1, 2));
    entity->Add(1, std::make_shared<BuildingData>(3, 4));
    entity->Add(2, std::make_shared<BotData>(5, 6));
    entity->Add(3, std::make_shared<SlaveData>(7, 8));
    entity->Add(4, std::make_shared<ExchangerData>(9, 10));
    entity->Add(5, std::make_shared<ExchangeRateData>(11, 12));
    entity->Add(6, std::make_shared<ResourceGeneratorData>(13, -14));
    // After the resources come level, capacity and price, so this storage has level 2, capacity
    // 200 and price 600, as the checks below read them.
    entity->Add(7, std::make_shared<StorageData>(std::vector<ResourceData>{{1, 30}, {3, 12}}, 2, 200, 600));
    // 2147483647 is the largest 32-bit count and must come back unchanged.
    entity->Add(8, std::make_shared<PlayerData>(std::vector<ResourceData>{{0, 1500}, {4, 2147483647}}, 6, 7, 0,
                                                SkinSettings(-1, 0, 2), 987654, true, false));
    entity->Add(9, std::make_shared<ChunkData>(true));
    // The seventh number is a fraction of a second in ticks of 100 nanoseconds, so the time ends
    // in .1234567. Precision cut to milliseconds would fail the comparison.
    const DateTime shown = DateTime::FromParts(2026, 3, 4, 5, 6, 7, 1234567, DateTimeKind::Local);
    entity->Add(10, std::make_shared<ElectricityShutDownData>(shown, true));
    entity->Add(11, std::make_shared<AudioSettingsData>(false, true, false));
    entity->Add(12, nullptr);
    auto child = std::make_shared<DataDictionary>();
    // A negative key and an empty resource list are kept one dictionary further down, so nesting
    // and both edge cases are read through the same path.
    child->Add(-5, std::make_shared<StorageData>(std::vector<ResourceData>{}, 0, 10, 1));
    entity->Add(13, child);
    auto top = std::make_shared<DataDictionary>();
    top->Add(10, entity);
    // The last tick of a year: one more would carry into every field up to the year.
    const DateTime saved = DateTime::FromParts(2027, 12, 31, 23, 59, 59, 9999999, DateTimeKind::Local);
    auto back = RoundTrip(GlobalGameData(saved, top));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->lastGameDate, saved);
    auto e = As<DataDictionary>(back->data->Get(10));
    ASSERT_TRUE(e);
    // Keys 0 to 13, including key 12, whose value is null.
    ASSERT_EQ(e->Count(), 14u);

    struct Expect {
        int key;
        const char* cls;
        int level, price;
    };
    // The exact class comes back, not only a base.
    const Expect plain[] = {{0, "ObjectData", 1, 2},
                            {1, "BuildingData", 3, 4},
                            {2, "BotData", 5, 6},
                            {3, "SlaveData", 7, 8},
                            {4, "ExchangerData", 9, 10},
                            {5, "ExchangeRateData", 11, 12},
                            {6, "ResourceGeneratorData", 13, -14}};
    for (const auto& x : plain) {
        auto r = As<ObjectData>(e->Get(x.key));
        ASSERT_TRUE(r) << x.cls;
        EXPECT_EQ(r->level, x.level) << x.cls;
        EXPECT_EQ(r->price, x.price) << x.cls;
        const auto original = As<ObjectData>(entity->Get(x.key));
        ASSERT_TRUE(original) << x.cls;
        // The cast above would also accept a plain ObjectData. typeid on a reference to a
        // polymorphic object gives its dynamic type, so a BotData that came back as its base class
        // is caught here. This back is the single record and hides the root of the same name.
        const ObjectData& back = *r;
        const ObjectData& written = *original;
        EXPECT_EQ(typeid(back), typeid(written)) << x.cls;
    }
    auto s = As<StorageData>(e->Get(7));
    ASSERT_TRUE(s);
    EXPECT_EQ(s->capacity, 200);
    EXPECT_EQ(s->level, 2);
    EXPECT_EQ(s->price, 600);
    ASSERT_EQ(s->resourceCounts.size(), 2u);
    EXPECT_EQ(s->resourceCounts[0].numberResource, 1);
    EXPECT_EQ(s->resourceCounts[1].countResource, 12);
    auto p = As<PlayerData>(e->Get(8));
    ASSERT_TRUE(p);
    ASSERT_EQ(p->resourceCounts.size(), 2u);
    EXPECT_EQ(p->resourceCounts[1].countResource, 2147483647);
    EXPECT_EQ(p->lastChunkIndex, 6);
    EXPECT_EQ(p->level, 7);
    EXPECT_EQ(p->skinSettings, SkinSettings(-1, 0, 2));
    EXPECT_EQ(p->totalCollectedMoney, 987654);
    EXPECT_TRUE(p->sawExtratrader);
    EXPECT_FALSE(p->sawCashRain);
    EXPECT_TRUE(As<ChunkData>(e->Get(9))->isActive);
    auto power = As<ElectricityShutDownData>(e->Get(10));
    ASSERT_TRUE(power);
    EXPECT_EQ(power->ShutDownStartDate, shown);
    EXPECT_TRUE(power->ShutDownEnabled);
    auto audio = As<AudioSettingsData>(e->Get(11));
    ASSERT_TRUE(audio);
    EXPECT_FALSE(audio->MusicIsActive);
    EXPECT_TRUE(audio->SoundsIsActive);
    EXPECT_FALSE(audio->HapticIsActive);
    // Find points at the stored value, so a non-null result that holds null means the key is
    // present with no record. Both checks are needed to tell that from a key that was dropped.
    ASSERT_NE(e->Find(12), nullptr);
    EXPECT_EQ(*e->Find(12), nullptr);
    auto c = As<DataDictionary>(e->Get(13));
    ASSERT_TRUE(c);
    auto empty = As<StorageData>(c->Get(-5));
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->resourceCounts.empty());
}

// A root with no dictionary and a root with an empty one are different states, and neither may
// turn into the other on the way through the file.
TEST(RoundTrip, RootWithoutDictionaryAndEmptiedDictionary) {
    auto back = RoundTrip(GlobalGameData(DateTime(5, DateTimeKind::Local), nullptr));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->data, nullptr);
    EXPECT_EQ(back->lastGameDate.ticks, 5);
    auto untouched = RoundTrip(GlobalGameData(DateTime(), std::make_shared<DataDictionary>()));
    ASSERT_TRUE(untouched && untouched->data);
    EXPECT_EQ(untouched->data->Count(), 0u);
}

TEST(RoundTrip, DictionaryBookkeepingFollowsTheHashTableGrowth) {
    struct Case {
        int count, hashSize;
    };
    // The counts sit on both sides of each growth step. Three entries fill a table of 3, the
    // fourth takes it to 7, the eighth to 17 and the eighteenth to 37, while a ninth changes
    // nothing. An empty dictionary has no table yet.
    for (Case c :
         {Case{0, 0}, Case{1, 3}, Case{3, 3}, Case{4, 7}, Case{8, 17}, Case{9, 17}, Case{18, 37}, Case{100, 197}}) {
        DataDictionary d;
        for (int i = 0; i < c.count; ++i) d.Add(i, nullptr);
        EXPECT_EQ(d.HashSize(), c.hashSize) << c.count;
        // The version goes up by one with each successful Add, and null values count like any
        // other.
        EXPECT_EQ(d.Version(), c.count);
    }
}

TEST(RoundTrip, DuplicateKeyIsRefused) {
    DataDictionary d;
    EXPECT_TRUE(d.Add(1, std::make_shared<ChunkData>(true)));
    // A refused Add returns false and leaves the first record in place, which the last check shows
    // by reading true.
    EXPECT_FALSE(d.Add(1, std::make_shared<ChunkData>(false)));
    EXPECT_EQ(d.Count(), 1u);
    EXPECT_TRUE(std::dynamic_pointer_cast<ChunkData>(d.Get(1))->isActive);
}

TEST(RoundTrip, DateTimeCalendarAndBinaryForm) {
    DateTime d = DateTime::FromParts(2026, 1, 1, 0, 0, 0, 0, DateTimeKind::Local);
    // 739616 days lie between 0001-01-01 and 2026-01-01, and each has 864000000000 ticks.
    EXPECT_EQ(d.ticks, 639028224000000000LL);
    EXPECT_EQ(d.ToIsoString(), "2026-01-01T00:00:00.0000000");
    EXPECT_EQ(DateTime::FromBinary(d.ToBinary()), d);
    // The top two bits of the binary form hold the kind, where 2 stands for Local; the ticks are
    // in the 62 bits below.
    EXPECT_EQ(d.ToBinary() >> 62, 2u);
    EXPECT_EQ(DateTime(0, DateTimeKind::Unspecified).ToIsoString(), "0001-01-01T00:00:00.0000000");
    // A leap day checks the calendar arithmetic. The text has no zone suffix, so Utc and Local
    // times print alike.
    EXPECT_EQ(DateTime::FromParts(2024, 2, 29, 12, 0, 0, 0, DateTimeKind::Utc).ToIsoString(),
              "2024-02-29T12:00:00.0000000");
}

}  // namespace

namespace {

// What we write is a well-formed graph in canonical form: the generic reader and writer give
// back the very bytes (shared records, a first pair that is null, empty and nested dictionaries).
TEST(RoundTrip, GenericWriterReproducesOurBytes) {
    std::vector<std::shared_ptr<GlobalGameData>> trees;
    trees.push_back(std::make_shared<GlobalGameData>(DateTime(1, DateTimeKind::Local), nullptr));
    trees.push_back(
        std::make_shared<GlobalGameData>(DateTime(2, DateTimeKind::Local), std::make_shared<DataDictionary>()));
    auto top = std::make_shared<DataDictionary>();
    auto shared = std::make_shared<ChunkData>(true);
    // Forty rounds make every class appear many times, so both the first instance, which carries
    // the class description, and the later ones that refer back to it are written. The remainders
    // vary the shape: a null first pair when e divides by 5, zero to two resources by e % 3, and
    // an empty child when e divides by 4.
    for (int e = 0; e < 40; ++e) {
        auto d = std::make_shared<DataDictionary>();
        if (e % 5 == 0) d->Add(0, nullptr);
        d->Add(1, std::make_shared<PlayerData>(std::vector<ResourceData>{{0, e}}, e, 1, 2, SkinSettings(e, 0, 1), 3,
                                               e % 2, true));
        d->Add(2,
               std::make_shared<StorageData>(std::vector<ResourceData>(static_cast<size_t>(e % 3), ResourceData(1, 2)),
                                             1, 2, 3));
        d->Add(3, shared);  // one record under several keys is written once
        d->Add(4, std::make_shared<ElectricityShutDownData>(DateTime(e, DateTimeKind::Local), e % 2 == 0));
        d->Add(5, std::make_shared<AudioSettingsData>(true, false, true));
        d->Add(6, std::make_shared<BotData>(e, e));
        auto child = std::make_shared<DataDictionary>();
        if (e % 4) child->Add(9, std::make_shared<SlaveData>(1, 1));
        d->Add(7, child);
        top->Add(e * 3, d);
    }
    trees.push_back(std::make_shared<GlobalGameData>(DateTime(3, DateTimeKind::Local), top));
    // Here the null comes first in the root's own dictionary and a real record follows, so the
    // pair class is first described by a pair without a value.
    auto firstNull = std::make_shared<DataDictionary>();
    firstNull->Add(1, nullptr);
    firstNull->Add(2, std::make_shared<ChunkData>(false));
    trees.push_back(std::make_shared<GlobalGameData>(DateTime(4, DateTimeKind::Local), firstNull));
    for (const auto& t : trees) {
        const std::string ours = GameDataFormat::Serialize(*t);
        NrbfReadResult r = NrbfReader::Read(ours);
        ASSERT_TRUE(r.ok()) << r.error;
        std::string again, error;
        ASSERT_TRUE(NrbfWriter::Write(*r.graph, again, &error)) << error;
        // Byte equality is stricter than equal values: object ids, record order and the form of
        // null runs all have to agree between the two writers. A change to the order in one of
        // them shows up here.
        EXPECT_EQ(again, ours);
        EXPECT_TRUE(GameDataFormat::Deserialize(ours).ok());
    }
}

TEST(RoundTrip, ValueOfAnUnsavableClassIsRefused) {
    struct Stranger : SaveRecord {};
    // The class is tried as the only value and again after a valid one, so the refusal can't
    // depend on its position in the dictionary.
    for (bool first : {true, false}) {
        auto d = std::make_shared<DataDictionary>();
        if (!first) d->Add(1, std::make_shared<ChunkData>(true));
        d->Add(2, std::make_shared<Stranger>());
        EXPECT_THROW(GameDataFormat::Serialize(GlobalGameData(DateTime(), d)), std::invalid_argument) << first;
    }
    // The root is no dictionary value either.
    auto d = std::make_shared<DataDictionary>();
    // GlobalGameData is a record too, so the compiler accepts it as a value; the refusal has to
    // come from the serializer at run time.
    d->Add(1, std::make_shared<GlobalGameData>(DateTime(), nullptr));
    EXPECT_THROW(GameDataFormat::Serialize(GlobalGameData(DateTime(), d)), std::invalid_argument);
}

}  // namespace
