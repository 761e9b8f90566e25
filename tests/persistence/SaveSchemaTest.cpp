// Record classes declare their file layout in one table; the reader and writer go by it alone.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include "events/ElectricityShutDownData.h"
#include "persistence/GameDataFormat.h"
#include "persistence/ResourceDataSchema.h"
#include "persistence/SaveSchemaRegistry.h"
#include "persistence/nrbf/NrbfJson.h"
#include "persistence/nrbf/NrbfReader.h"
#include "player/PlayerData.h"
#include "production/StorageData.h"
#include "upgrades/ObjectData.h"
#include "world/ChunkData.h"

namespace {

// A record class the save file has never heard of, with a member of every kind.
class ProbeData : public ObjectData {
public:
    // The order of the Member calls is the order in the file, so moving a line changes the bytes.
    // Members of class type need the schema of their element or value passed along, while the
    // nested dictionary needs none. The schema is a local static, so its address stays valid for
    // the whole run.
    static const SaveSchema& RecordSchema() {
        static const SaveSchema schema = SaveSchema::Record<ProbeData>("Probe.ProbeData", &ObjectData::RecordSchema())
                                             .Member<&ProbeData::when>("when")
                                             .Member<&ProbeData::items>("items", &ResourceDataSchema())
                                             .Member<&ProbeData::look>("look", &SkinSettings::RecordSchema())
                                             .Member<&ProbeData::on>("on")
                                             .Member<&ProbeData::count>("count", SaveRange{-10, 10, 3})
                                             .Member<&ProbeData::nested>("nested");
        return schema;
    }
    // Serialize works below before the class is registered, so writing relies on this override and
    // only reading needs the registry.
    const SaveSchema* Schema() const override { return &RecordSchema(); }

    DateTime when;
    std::vector<ResourceData> items;
    SkinSettings look;
    bool on = false;
    int count = 0;
    std::shared_ptr<DataDictionary> nested;
};

// Builds the smallest tree used here: the records go into one dictionary, which sits under key 1
// of the root's. They are written in the order given, which also fixes the order of the notes
// after loading.
std::shared_ptr<GlobalGameData> OneEntity(std::initializer_list<std::pair<int, std::shared_ptr<SaveRecord>>> records) {
    auto entity = std::make_shared<DataDictionary>();
    for (const auto& [key, r] : records) entity->Add(key, r);
    auto top = std::make_shared<DataDictionary>();
    top->Add(1, entity);
    return std::make_shared<GlobalGameData>(DateTime(7, DateTimeKind::Local), top);
}

// The counterpart of OneEntity. It follows r.data without a check, so the load must have been
// asserted ok first. The result is null when key 1 holds something other than a dictionary.
std::shared_ptr<SaveRecord> Loaded(const GameDataFormat::LoadResult& r, int key) {
    auto entity = std::dynamic_pointer_cast<DataDictionary>(r.data->data->Get(1));
    return entity ? entity->Get(key) : nullptr;
}

TEST(SaveSchema, ARecordClassIsSavedByItsTableOnceRegistered) {
    auto probe = std::make_shared<ProbeData>();
    probe->level = 4;
    probe->price = 50;
    probe->when = DateTime::FromParts(2026, 5, 6, 7, 8, 9, 0, DateTimeKind::Local);
    probe->items = {{1, 2}, {3, 4}};
    probe->look = SkinSettings(2, 1, 0);
    probe->on = true;
    // -9 lies inside the declared range of -10 to 10, so it has to come back without a note.
    probe->count = -9;
    probe->nested = std::make_shared<DataDictionary>();
    probe->nested->Add(5, std::make_shared<ChunkData>(true));
    const std::string bytes = GameDataFormat::Serialize(*OneEntity({{0, probe}}));

    // Own members first, then the base's, as the .NET serializer lays them out.
    NrbfReadResult graph = NrbfReader::Read(bytes);
    ASSERT_TRUE(graph.ok()) << graph.error;
    const auto rendered = NrbfJson::Render(*graph.graph);
    // The path goes from the root's dictionary to its first pair, key 1, and from there to the
    // first pair of the entity, key 0, whose value is the probe.
    const auto& shown = rendered["data"]["entries"][0]["value"]["entries"][0]["value"];
    std::vector<std::string> names;
    for (const auto& [name, value] : shown.items()) names.push_back(name);
    // The comparison depends on the rendered object keeping insertion order; sorted keys would put
    // count before when.
    EXPECT_EQ(names,
              (std::vector<std::string>{"$class", "when", "items", "look", "on", "count", "nested", "level", "price"}));
    EXPECT_EQ(shown["$class"], "Probe.ProbeData");

    // Unknown to the reader until registered.
    auto before = GameDataFormat::Deserialize(bytes);
    ASSERT_FALSE(before.ok());
    EXPECT_NE(before.error.find("unknown record class Probe.ProbeData"), std::string::npos) << before.error;
    SaveSchemaRegistry::Register(ProbeData::RecordSchema());
    SaveSchemaRegistry::Register(ProbeData::RecordSchema());  // again: no harm

    auto after = GameDataFormat::Deserialize(bytes);
    ASSERT_TRUE(after.ok()) << after.error;
    auto back = std::dynamic_pointer_cast<ProbeData>(Loaded(after, 0));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->level, 4);
    EXPECT_EQ(back->price, 50);
    EXPECT_EQ(back->when, probe->when);
    ASSERT_EQ(back->items.size(), 2u);
    EXPECT_EQ(back->items[1].numberResource, 3);
    EXPECT_EQ(back->items[1].countResource, 4);
    EXPECT_EQ(back->look, SkinSettings(2, 1, 0));
    EXPECT_TRUE(back->on);
    EXPECT_EQ(back->count, -9);
    ASSERT_TRUE(back->nested);
    EXPECT_TRUE(std::dynamic_pointer_cast<ChunkData>(back->nested->Get(5))->isActive);
    EXPECT_TRUE(after.notes.empty());
    // Writing the loaded tree again gives the same bytes, which also covers any member that the
    // checks above don't name.
    EXPECT_EQ(GameDataFormat::Serialize(*after.data), bytes);
}

// These mistakes all compile, so the schema has to detect them while the table is being built.
// Each declaration sits in a lambda so that it runs inside its EXPECT_THROW.
TEST(SaveSchema, DeclarationMistakesAreRefused) {
    struct Holder : SaveRecord {
        std::vector<ResourceData> items;
        SkinSettings look;
        bool flag = false;
    };
    // The items are ResourceData, but the schema passed along describes SkinSettings.
    auto wrongItems = [] {
        return SaveSchema::Record<Holder>("Holder").Member<&Holder::items>("items", &SkinSettings::RecordSchema());
    };
    // A member of class type without a schema leaves no way to lay out its fields.
    auto noItemSchema = [] { return SaveSchema::Record<Holder>("Holder").Member<&Holder::look>("look"); };
    // Ranges apply to numbers, so one on a bool is refused.
    auto rangedFlag = [] {
        return SaveSchema::Record<Holder>("Holder").Member<&Holder::flag>("flag", SaveRange{0, 1, 0});
    };
    // The level belongs to the table of ObjectData; a derived class takes it over by naming that
    // table as its base, as ProbeData does.
    auto baseMemberOnDerived = [] {
        return SaveSchema::Record<StorageData>("StorageData2").Member<&ObjectData::level>("level");
    };
    EXPECT_THROW(wrongItems(), std::logic_error);
    EXPECT_THROW(noItemSchema(), std::logic_error);
    EXPECT_THROW(rangedFlag(), std::logic_error);
    EXPECT_THROW(baseMemberOnDerived(), std::logic_error);

    // Another class under a registered name, and a value class, cannot be registered.
    static const SaveSchema impostor = SaveSchema::Record<Holder>("Elsewhere.ChunkData");
    EXPECT_THROW(SaveSchemaRegistry::Register(impostor), std::logic_error);
    EXPECT_THROW(SaveSchemaRegistry::Register(SkinSettings::RecordSchema()), std::logic_error);
    // The refused schemas must leave the entry as it was, and the lookup returns the very object
    // that was registered, not a copy.
    EXPECT_EQ(SaveSchemaRegistry::Find("Anything.ChunkData"), &ChunkData::RecordSchema());
}

TEST(SaveSchema, NumbersOutsideTheirRangeAreReplacedAndNamed) {
    // The arguments after the resources are level -2, capacity -3 and price -9. Serialize writes
    // such values as they are; ranges are applied on loading.
    auto storage = std::make_shared<StorageData>(std::vector<ResourceData>{{1, -5}, {2, 7}, {3, -1}}, -2, -3, -9);
    auto player = std::make_shared<PlayerData>(std::vector<ResourceData>{{0, -1000000}}, 2, 3, 4,
                                               SkinSettings(-7, -1, 3), -1, false, false);
    // Both ends of the range, 0 and 2147483647, are valid, so this record must add no note.
    auto fine = std::make_shared<StorageData>(std::vector<ResourceData>{{1, 0}, {2, 2147483647}}, 0, 0, 0);
    auto cut = std::make_shared<ElectricityShutDownData>();
    // One tick past the maximum. The date comes back as the last valid tick, not as zero.
    cut->ShutDownStartDate = DateTime(DateTime::MaxTicks + 1, DateTimeKind::Local);
    auto loaded = GameDataFormat::Deserialize(
        GameDataFormat::Serialize(*OneEntity({{0, storage}, {1, player}, {2, fine}, {3, cut}})));
    ASSERT_TRUE(loaded.ok()) << loaded.error;

    auto s = std::dynamic_pointer_cast<StorageData>(Loaded(loaded, 0));
    ASSERT_TRUE(s);
    EXPECT_EQ(s->resourceCounts[0].countResource, 0);
    EXPECT_EQ(s->resourceCounts[1].countResource, 7);
    EXPECT_EQ(s->resourceCounts[2].countResource, 0);
    EXPECT_EQ(s->capacity, 0);
    EXPECT_EQ(s->level, 0);
    EXPECT_EQ(s->price, -9);  // a price is the owner's to recompute from its level
    auto p = std::dynamic_pointer_cast<PlayerData>(Loaded(loaded, 1));
    ASSERT_TRUE(p);
    EXPECT_EQ(p->resourceCounts[0].countResource, 0);
    EXPECT_EQ(p->totalCollectedMoney, 0);
    // The range of skinNumber starts at -1, so -7 becomes -1, while skinStage starts at 0 and
    // turns -1 into 0. The replacement belongs to each member and isn't a common zero.
    EXPECT_EQ(p->skinSettings.skinNumber, -1);
    EXPECT_EQ(p->skinSettings.skinStage, 0);
    EXPECT_EQ(p->skinSettings.colorNumber, 3);
    auto f = std::dynamic_pointer_cast<StorageData>(Loaded(loaded, 2));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->resourceCounts[1].countResource, 2147483647);
    auto when = std::dynamic_pointer_cast<ElectricityShutDownData>(Loaded(loaded, 3));
    ASSERT_TRUE(when);
    EXPECT_EQ(when->ShutDownStartDate, DateTime(DateTime::MaxTicks, DateTimeKind::Local));

    struct Expect {
        const char* field;
        const char* text;
    };
    // Notes follow the order of the file: record by record, and within a record its own members
    // before those of the base, so capacity comes before level and price. The storage gives five,
    // the player four and the date one. The field leaves out the list index, while the text keeps
    // it, as in resourceCounts[2].
    const Expect expected[] = {
        {"StorageData.resourceCounts.countResource",
         "StorageData.resourceCounts[0].countResource is -5, outside 0 to 2147483647; 0 is used"},
        {"StorageData.resourceCounts.countResource",
         "StorageData.resourceCounts[2].countResource is -1, outside 0 to 2147483647; 0 is used"},
        {"StorageData.capacity", "StorageData.capacity is -3, outside 0 to 2147483647; 0 is used"},
        {"StorageData.level", "StorageData.level is -2, outside 0 to 2147483647; 0 is used"},
        {"StorageData.price", "StorageData.price is -9, outside 0 to 2147483647; the price of its level is used"},
        {"PlayerData.resourceCounts.countResource",
         "PlayerData.resourceCounts[0].countResource is -1000000, outside 0 to 2147483647; 0 is used"},
        {"PlayerData.skinSettings.skinNumber",
         "PlayerData.skinSettings.skinNumber is -7, outside -1 to 2147483647; -1 is used"},
        {"PlayerData.skinSettings.skinStage",
         "PlayerData.skinSettings.skinStage is -1, outside 0 to 2147483647; 0 is used"},
        {"PlayerData.totalCollectedMoney", "PlayerData.totalCollectedMoney is -1, outside 0 to 2147483647; 0 is used"},
        {"ElectricityShutDownData.ShutDownStartDate",
         "ElectricityShutDownData.ShutDownStartDate is 3155378976000000000 ticks, past the last day of the calendar; "
         "9999-12-31T23:59:59.9999999 is used"},
    };
    // The sizes must match before the loop, which indexes both lists together and would otherwise
    // read past the shorter one.
    ASSERT_EQ(loaded.notes.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        // The price counts as Replaced too, although the loaded record still holds -9; its text
        // leaves the new value to the price of its level.
        EXPECT_EQ(loaded.notes[i].kind, GameDataFormat::Note::Kind::Replaced);
        EXPECT_EQ(loaded.notes[i].member, expected[i].field);
        EXPECT_EQ(loaded.notes[i].text, expected[i].text);
    }
}

}  // namespace
