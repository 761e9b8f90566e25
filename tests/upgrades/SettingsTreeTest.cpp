// The settings tree: exact keys, conversions, index guards, and reading documents onto it.
#include <gtest/gtest.h>
#include <fstream>
#include <sstream>
#include <fmt/format.h>
#include "services/SettingsDocument.h"
#include "upgrades/ProjectGameSettings.h"
#include "upgrades/UpgradeStageSettings.h"

namespace {

using Json = SettingsDocument::Json;

// As the game reads a document: parsed for the tree, then applied.
std::vector<SettingsProblem> ApplyText(ProjectGameSettings& settings, const std::string& text, Json* taken = nullptr) {
    Json doc;
    std::vector<SettingsProblem> problems;
    std::string error;
    // Parse also takes the tree, and it can report problems of its own before anything is applied.
    // A failed parse marks the test as failed but does not stop it.
    EXPECT_TRUE(SettingsDocument::Parse(text, settings, doc, problems, error)) << error;
    const auto applied = SettingsDocument::Apply(doc, settings, nullptr, taken);
    // Problems of both phases go into one list, so a test that expects a single problem also
    // proves that the two do not report the same fault twice.
    problems.insert(problems.end(), applied.begin(), applied.end());
    return problems;
}

// The tree filled from the document in the source folder, the usual starting point for tests that
// lay a smaller document on top. Any problem in that document fails the calling test here, before
// its own checks run.
ProjectGameSettings LocalSettings() {
    std::ifstream in(COINSTACK_SOURCE_DIR "/assets/settings.json");
    std::stringstream ss;
    ss << in.rdbuf();
    ProjectGameSettings settings;
    EXPECT_TRUE(SettingsDocument::Apply(Json::parse(ss.str()), settings).empty());
    return settings;
}

TEST(SettingsTree, LocalDocumentHasEveryKeyAndNoProblem) {
    std::ifstream in(COINSTACK_SOURCE_DIR "/assets/settings.json");
    ASSERT_TRUE(in);
    std::stringstream ss;
    ss << in.rdbuf();
    ProjectGameSettings settings;
    // Collects keys the tree knows but the document lacks. This is a separate list because an
    // absent key is not a problem in itself: partial documents are accepted elsewhere.
    std::vector<std::string> missing;
    const auto problems = SettingsDocument::Apply(Json::parse(ss.str()), settings, &missing);
    for (const auto& p : problems) ADD_FAILURE() << p.path << ": " << p.message;
    for (const auto& m : missing) ADD_FAILURE() << "missing " << m;
}

TEST(SettingsTree, BlankBearingKeysAreBoundWithTheirBlank) {
    // The blanks in these keys are part of the names: one stands before catchTheThief, the others
    // at the end of Cooldown and environment. Trimming them in the document would turn each into
    // an unknown key.
    ProjectGameSettings s;
    const auto problems = ApplyText(s, R"({"gameplaySettings": {"rewardVideos": {
        " catchTheThief": {"Cooldown ": 5},
        "autoExchanger": {"Cooldown ": 6000},
        "electricityProblem": {"Cooldown ": 7000},
        "extraTrader": {"Cooldown ": 8000}},
      "upgrades": {"upgradeTable": {"environment ": {"floor": {"startUpgradePrice": 9}}}}}})");
    EXPECT_TRUE(problems.empty());
    const auto& rv = s.gameplaySettings.rewardVideos;
    EXPECT_EQ(rv.catchThief.Cooldown, 5);
    EXPECT_FLOAT_EQ(rv.autoExchanger.CooldownSeconds(), 6.0f);
    EXPECT_FLOAT_EQ(rv.electricityProblem.CooldownSeconds(), 7.0f);
    EXPECT_FLOAT_EQ(rv.extraTrader.CooldownSeconds(), 8.0f);
    EXPECT_EQ(s.gameplaySettings.upgrades.upgradeTable.environment.floor.startUpgradePrice, 9);
}

TEST(SettingsTree, KeyWithoutItsBlankIsNotAppliedAndIsReported) {
    ProjectGameSettings s = LocalSettings();
    // Remembered before the document is read, since the refused value must leave exactly this
    // number in place.
    const int local = s.gameplaySettings.rewardVideos.extraTrader.Cooldown;
    const auto problems =
        ApplyText(s, R"({"gameplaySettings": {"rewardVideos": {"extraTrader": {"Cooldown": 1000}}}})");
    EXPECT_EQ(s.gameplaySettings.rewardVideos.extraTrader.Cooldown, local);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].path, "gameplaySettings.rewardVideos.extraTrader.Cooldown");
    EXPECT_NE(problems[0].message.find("unknown key"), std::string::npos);
    // The message also names the real key in quotes, because a trailing blank would otherwise be
    // invisible to whoever edits the document.
    EXPECT_NE(problems[0].message.find("\"Cooldown \""), std::string::npos);
}

TEST(SettingsTree, TimesArePeriodsInSecondsAndPercentsAreFractions) {
    ProjectGameSettings s;
    // Times are written in milliseconds, so 2500 reads as 2.5 s. The two boostMiningSpeed values
    // use different scales: miningBoost holds a percentage, 25 becoming 0.25, while
    // electricityProblem already holds a fraction and is used as it stands.
    ApplyText(s, R"({"gameplaySettings": {"forceConnectionCooldown": 2500, "rewardVideos": {
        "miningBoost": {"boostMining": 30000, "boostMiningSpeed": 25, "cooldown": 1500},
        "electricityProblem": {"boostMining": 1000, "boostMiningSpeed": 0.5},
        "cashRain": {"cooldown": 120000, "duration": 15500}},
      "upgrades": {"room": [{"cryptofarms": [{"startUpgradePower": 4000}]}]}}})");
    const auto& g = s.gameplaySettings;
    EXPECT_FLOAT_EQ(g.ForceConnectionCooldownSeconds(), 2.5f);
    EXPECT_FLOAT_EQ(g.rewardVideos.miningBoost.BoostMiningDecrease(), 0.25f);
    EXPECT_FLOAT_EQ(g.rewardVideos.miningBoost.BoostMiningSeconds(), 30.0f);
    EXPECT_FLOAT_EQ(g.rewardVideos.miningBoost.CooldownSeconds(), 1.5f);
    EXPECT_FLOAT_EQ(g.rewardVideos.electricityProblem.boostMiningSpeed, 0.5f);
    EXPECT_FLOAT_EQ(g.rewardVideos.cashRain.DurationSeconds(), 15.5f);
    // RoomAt and FarmAt return null for an index outside the array, so each result is checked
    // before it is followed.
    ASSERT_NE(g.upgrades.RoomAt(0), nullptr);
    ASSERT_NE(g.upgrades.RoomAt(0)->FarmAt(0), nullptr);
    EXPECT_FLOAT_EQ(g.upgrades.RoomAt(0)->FarmAt(0)->StartUpgradePowerSeconds(), 4.0f);
}

TEST(SettingsTree, PriceSectionFillsTheLevelSettings) {
    QVGameSettings::GameSettings::UpgradePowerPrice price;
    price.stageIncrease = 0.05f;
    price.startStep = 0.25f;
    price.startUpgradePrice = 100;
    price.stepUpgradeIncrease = 2.7f;
    ResourceGeneratorUpgradeStageSettings settings;
    settings.XAddition = 0.0f;
    // The names differ on the two sides: stageIncrease becomes IncreaseXAdditionValue, startStep
    // becomes PriceX, and stepUpgradeIncrease becomes the period, truncated from 2.7 to 2.
    price.ApplyTo(settings);
    EXPECT_FLOAT_EQ(settings.IncreaseXAdditionValue, 0.05f);
    EXPECT_FLOAT_EQ(settings.PriceX, 0.25f);
    EXPECT_EQ(settings.StartPrice, 100);
    EXPECT_EQ(settings.IncreaseXAdditionPeriod(), 2);
    EXPECT_FLOAT_EQ(settings.XAddition, 0.0f);  // the configured step is not a settings value
}

TEST(SettingsTree, BankAndDoorAndRoomIndexesAreGuarded) {
    ProjectGameSettings s = LocalSettings();
    auto& up = s.gameplaySettings.upgrades;
    up.exchanger.purchasePriceRoom1 = 150;
    up.exchanger.purchasePriceRoom2 = 2500;
    EXPECT_EQ(up.exchanger.PurchasePriceForBank(0), 150);
    EXPECT_EQ(up.exchanger.PurchasePriceForBank(1), 2500);
    // There are only two bank prices, so any higher index keeps using the second one instead of
    // failing.
    EXPECT_EQ(up.exchanger.PurchasePriceForBank(7), 2500);

    up.purchaseRoomPrice = {1500, 8000};
    EXPECT_EQ(up.PurchaseRoomPriceAt(1, 42), 8000);
    // Room prices have no such last value to fall back on: outside the list, on either side, the
    // caller's own default of 42 comes back.
    EXPECT_EQ(up.PurchaseRoomPriceAt(2, 42), 42);
    EXPECT_EQ(up.PurchaseRoomPriceAt(-1, 42), 42);

    EXPECT_NE(up.RoomAt(1), nullptr);
    // The size itself is the first invalid index, where an off-by-one check would read past the
    // end.
    EXPECT_EQ(up.RoomAt(static_cast<int>(up.room.size())), nullptr);
    EXPECT_EQ(up.RoomAt(-1), nullptr);
    EXPECT_EQ(up.RoomAt(0)->FarmAt(99), nullptr);
    EXPECT_EQ(up.RoomAt(0)->FarmAt(-1), nullptr);
}

struct BadValue {
    const char* document;
    const char* path;
    // Only the beginning of the message is compared, so the wording after it can change without
    // touching the table.
    const char* messageStart;
};

class BadValues : public ::testing::TestWithParam<BadValue> {};

TEST_P(BadValues, AreReportedByPathAndKeepTheValue) {
    ProjectGameSettings s = LocalSettings();
    // The whole tree is written out before and after, so a refused value that ended up under some
    // other key would be noticed as well.
    const Json before = SettingsDocument::Write(s);
    const auto problems = ApplyText(s, GetParam().document);
    ASSERT_EQ(problems.size(), 1u) << GetParam().document;
    EXPECT_EQ(problems[0].path, GetParam().path);
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    EXPECT_EQ(problems[0].message.rfind(GetParam().messageStart, 0), 0u) << problems[0].message;
    EXPECT_EQ(SettingsDocument::Write(s), before);
}

// An int key refuses 12.5 and true as the wrong type, but 99999999999 as out of range, since it is
// a number that does not fit. 1e300 fits a double but not the float it is meant for. 1e309 exceeds
// even a double, and its message repeats the text as written. In a path, a key that contains a
// blank is put in quotes.
INSTANTIATE_TEST_SUITE_P(
    Documents, BadValues,
    ::testing::Values(
        BadValue{R"({"gameplaySettings": {"startingBudget": "lots"}})", "gameplaySettings.startingBudget",
                 "wrong type"},
        BadValue{R"({"gameplaySettings": {"startingBudget": 12.5}})", "gameplaySettings.startingBudget", "wrong type"},
        BadValue{R"({"gameplaySettings": {"startingBudget": true}})", "gameplaySettings.startingBudget", "wrong type"},
        BadValue{R"({"gameplaySettings": {"startingBudget": 99999999999}})", "gameplaySettings.startingBudget",
                 "out of range"},
        BadValue{R"({"gameplaySettings": {"rewardVideos": {"cashRain": {"cooldown": 0}}}})",
                 "gameplaySettings.rewardVideos.cashRain.cooldown", "out of range"},
        BadValue{R"({"gameplaySettings": {"rewardVideos": {"extraTrader": {"Cooldown ": -5}}}})",
                 "gameplaySettings.rewardVideos.extraTrader.\"Cooldown \"", "out of range"},
        BadValue{R"({"gameplaySettings": {"rewardVideos": {"miningBoost": {"boostMiningSpeed": 100}}}})",
                 "gameplaySettings.rewardVideos.miningBoost.boostMiningSpeed", "out of range"},
        BadValue{R"({"gameplaySettings": {"rewardVideos": 3}})", "gameplaySettings.rewardVideos", "wrong type"},
        BadValue{R"({"gameplaySettings": {"upgrades": {"room": {"a": 1}}}})", "gameplaySettings.upgrades.room",
                 "wrong type"},
        BadValue{R"({"gameplaySettings": {"upgrades": {"room": [{"cryptofarms": [{"defaultUpgradePower": 1.5}]}]}}})",
                 "gameplaySettings.upgrades.room[0].cryptofarms[0].defaultUpgradePower", "out of range"},
        BadValue{R"({"gameplaySettings": {"upgrades": {"purchaseRoomPrice": [1500, "x"]}}})",
                 "gameplaySettings.upgrades.purchaseRoomPrice[1]", "wrong type"},
        BadValue{R"({"gameplaySettings": {"upgrades": {"exchanger": {"startSpeed": 1e300}}}})",
                 "gameplaySettings.upgrades.exchanger.startSpeed", "out of range"},
        BadValue{R"({"gameplaySettings": {"bonus": 1}})", "gameplaySettings.bonus", "unknown key"},
        // Numbers beyond double range, wherever they stand.
        BadValue{R"({"gameplaySettings": {"startingBudget": 1e309}})", "gameplaySettings.startingBudget",
                 "out of range: 1e309"},
        BadValue{R"({"gameplaySettings": {"upgrades": {"exchanger": {"startSpeed": -1e309}}}})",
                 "gameplaySettings.upgrades.exchanger.startSpeed", "out of range: -1e309"},
        BadValue{R"({"gameplaySettings": {"upgrades": {"purchaseRoomPrice": [1500, 2E+400]}}})",
                 "gameplaySettings.upgrades.purchaseRoomPrice[1]", "out of range: 2E+400"},
        BadValue{R"({"gameplaySettings": {"upgrades": {"room": [{"cryptofarms": [{}, {"purchasePcPrice": 1e999}]}]}}})",
                 "gameplaySettings.upgrades.room[0].cryptofarms[1].purchasePcPrice", "out of range: 1e999"},
        BadValue{R"({"gameplaySettings": {"rewardVideos": 1e309}})", "gameplaySettings.rewardVideos",
                 "wrong type: expected an object, found a number"},
        BadValue{R"({"gameplaySettings": {"bonus": [1e309, "1e309"]}})", "gameplaySettings.bonus", "unknown key"},
        BadValue{R"([1, 2])", "(document)", "wrong type"}));

TEST(SettingsTree, PartialDocumentOverridesOnlyItsKeys) {
    ProjectGameSettings s = LocalSettings();
    ProjectGameSettings expected = LocalSettings();
    // The empty object holds the place of room 0, so the storage value lands in room 1 and the
    // first room stays as it was.
    const auto problems = ApplyText(s, R"({"gameplaySettings": {"startingBudget": 777,
        "upgrades": {"room": [{}, {"storage": {"startInventory": 55}}]}}})");
    EXPECT_TRUE(problems.empty());
    expected.gameplaySettings.startingBudget = 777;
    // The same two changes made by hand; comparing complete trees proves that nothing else moved.
    expected.gameplaySettings.upgrades.room[1].storage.startInventory = 55;
    EXPECT_EQ(SettingsDocument::Write(s), SettingsDocument::Write(expected));
}

TEST(SettingsTree, ArraysMergeByIndexAndMayGrow) {
    ProjectGameSettings s = LocalSettings();
    // The test adds one room to the local ones, so it needs the local document to hold fewer rooms
    // than the maximum the reader accepts.
    const std::size_t rooms = s.gameplaySettings.upgrades.room.size();
    const int lastFarmPrice = s.gameplaySettings.upgrades.room.back().cryptofarms.back().purchasePcPrice;
    std::string doc = R"({"gameplaySettings": {"upgrades": {"purchaseRoomPrice": [5, 6, 7], "room": [)";
    // One empty object per existing room passes over all of them. Each ends in a comma, which is
    // valid because the new room follows.
    for (std::size_t i = 0; i < rooms; ++i) doc += "{},";
    doc += R"({"storage": {"purchaseStoragePrice": 9}}]}}})";
    EXPECT_TRUE(ApplyText(s, doc.c_str()).empty());
    const auto& up = s.gameplaySettings.upgrades;
    EXPECT_EQ(up.purchaseRoomPrice, (std::vector<int>{5, 6, 7}));
    ASSERT_EQ(up.room.size(), rooms + 1);
    // A new entry starts from the last one, then takes the document's values.
    EXPECT_EQ(up.room.back().storage.purchaseStoragePrice, 9);
    // The document gives the new room no farms, so this price can only have come from copying the
    // previous last room.
    EXPECT_EQ(up.room.back().cryptofarms.back().purchasePcPrice, lastFarmPrice);
}

// A document as a key path wrapped around a value: Wrap({"a", "b"}, "1") is {"a": {"b": 1}}.
std::string Wrap(const std::vector<std::string>& keys, const std::string& value) {
    std::string doc = value;
    // Built from the inside out, hence the reverse walk. Keys are inserted without escaping, so
    // they must not contain quotes or backslashes.
    for (auto it = keys.rbegin(); it != keys.rend(); ++it) doc = "{\"" + *it + "\": " + doc + "}";
    return doc;
}

// A JSON array holding the same entry count times, or an empty array when count is 0. The
// reservation allows one extra character per entry for the comma, so long documents are built
// without repeated copying.
std::string Repeat(const std::string& entry, std::size_t count) {
    std::string items;
    items.reserve(count * (entry.size() + 1));
    for (std::size_t i = 0; i < count; ++i) items += (i ? "," : "") + entry;
    return "[" + items + "]";
}

TEST(SettingsTree, ArrayEntriesPastWhatTheWorldUsesAreRefusedWithOneProblem) {
    using QVGameSettings::GameSettings::Room;
    using QVGameSettings::GameSettings::Storage;
    using QVGameSettings::GameSettings::Upgrades;
    struct Case {
        std::vector<std::string> keys;  // below gameplaySettings.upgrades
        std::string entry;
        std::size_t bound;
        // The path names the array, not an entry: however many entries are too many, a single
        // problem is expected.
        std::string path;
        // A plain function pointer, so the lambdas that fill it cannot capture anything.
        std::size_t (*size)(const ProjectGameSettings&);
    };
    const std::vector<Case> cases{
        {{"room"},
         R"({"storage": {"startInventory": 7}})",
         Upgrades::kMaxRooms,
         "gameplaySettings.upgrades.room",
         [](const ProjectGameSettings& s) { return s.gameplaySettings.upgrades.room.size(); }},
        {{"purchaseRoomPrice"},
         "7",
         Upgrades::kMaxDoors,
         "gameplaySettings.upgrades.purchaseRoomPrice",
         [](const ProjectGameSettings& s) { return s.gameplaySettings.upgrades.purchaseRoomPrice.size(); }},
        {{"room", "0", "cryptofarms"},
         R"({"purchasePcPrice": 7})",
         Room::kMaxFarms,
         "gameplaySettings.upgrades.room[0].cryptofarms",
         [](const ProjectGameSettings& s) { return s.gameplaySettings.upgrades.room[0].cryptofarms.size(); }},
        {{"room", "0", "storage", "PriceNpcUpgrade"},
         R"({"startUpgradePrice": 7})",
         Storage::kMaxWorkers,
         "gameplaySettings.upgrades.room[0].storage.PriceNpcUpgrade",
         [](const ProjectGameSettings& s) {
             return s.gameplaySettings.upgrades.room[0].storage.priceNpcUpgrade.size();
         }},
        {{"room", "0", "storage", "purchaceNpcPrice"},
         "7",
         Storage::kMaxWorkers,
         "gameplaySettings.upgrades.room[0].storage.purchaceNpcPrice",
         [](const ProjectGameSettings& s) {
             return s.gameplaySettings.upgrades.room[0].storage.purchaceNpcPrice.size();
         }},
    };
    // Each array is sent with 40 entries more than its bound. The bounds come from the settings
    // types themselves, so changing one there needs no change here.
    for (const Case& c : cases) {
        // "0" in the key list stands for the first entry of an array.
        std::string doc = Repeat(c.entry, c.bound + 40);
        for (auto it = c.keys.rbegin(); it != c.keys.rend(); ++it)
            doc = *it == "0" ? "[" + doc + "]" : "{\"" + *it + "\": " + doc + "}";
        doc = Wrap({"gameplaySettings", "upgrades"}, doc);
        // Read from text, as the game does, and from a document built some other way.
        for (bool fromText : {true, false}) {
            ProjectGameSettings s = LocalSettings();
            // The second route skips SettingsDocument::Parse, so Apply has to enforce the bound
            // alone. On the first route both phases see the document, and there must still be
            // exactly one problem.
            const auto problems = fromText ? ApplyText(s, doc) : SettingsDocument::Apply(Json::parse(doc), s);
            ASSERT_EQ(problems.size(), 1u) << c.path;
            EXPECT_EQ(problems[0].path, c.path);
            // The number reported is how many entries the document sent, so that count has to
            // survive even though the surplus is dropped.
            EXPECT_NE(problems[0].message.find(fmt::format("{} entries, more than the {}", c.bound + 40, c.bound)),
                      std::string::npos)
                << problems[0].message;
            // The accepted entries must fill the array exactly up to its bound; refusing the whole
            // array would also be wrong.
            EXPECT_EQ(c.size(s), c.bound) << c.path;
        }
    }
}

// Large documents shaped to cost as much as possible (the benchmark takes them to the size the
// game accepts). Each is read into a document no bigger than a sane one, with a few problems.
TEST(SettingsTree, AHostileDocumentCostsWhatASaneOneDoes) {
    // 262144 characters. The documents below are sized to come close to this without passing it.
    const std::size_t cap = 1 << 18;
    const auto upgrades = [](const std::string& key, const std::string& value) {
        return Wrap({"gameplaySettings", "upgrades", key}, value);
    };
    std::string unknownKeys = "{";
    // Stopping 16 characters short leaves room for one last entry of about 12 characters and the
    // closing brace.
    for (int i = 0; unknownKeys.size() < cap - 16; ++i) unknownKeys += fmt::format("{}\"k{}\": 0", i ? "," : "", i);
    unknownKeys += "}";
    // Each repeat count is the size limit divided by the length of one entry with its comma: 3 for
    // an empty object, 2 for a single digit, 6 for 1e309. The small number subtracted pays for the
    // keys wrapped around the array. The nested cases reach about 131,000 levels.
    const std::vector<std::pair<const char*, std::string>> docs{
        {"empty rooms", upgrades("room", Repeat("{}", cap / 3 - 20))},
        {"empty farms", upgrades("room", "[" + Wrap({"cryptofarms"}, Repeat("{}", cap / 3 - 30)) + "]")},
        {"door prices", upgrades("purchaseRoomPrice", Repeat("1", cap / 2 - 40))},
        {"numbers beyond range", upgrades("purchaseRoomPrice", Repeat("1e309", cap / 6 - 20))},
        {"unknown keys", unknownKeys},
        {"deep nesting under an unknown key",
         Wrap({"x"}, std::string(cap / 2 - 10, '[') + std::string(cap / 2 - 10, ']'))},
        {"deep nesting where rooms belong",
         upgrades("room", "[" + std::string(cap / 2 - 40, '[') + std::string(cap / 2 - 40, ']') + "]")},
        {"long strings", Wrap({"gameplaySettings", "startingBudget"}, "\"" + std::string(cap - 60, 'x') + "\"")},
    };
    ProjectGameSettings sane = LocalSettings();
    // The local settings written as text serve as the yardstick for size, so the limits below
    // follow the real document as it grows.
    const std::size_t saneDump = SettingsDocument::Write(sane).dump().size();
    for (const auto& [name, text] : docs) {
        // Guards the arithmetic above: a document over the limit would not be the case this test
        // means to measure.
        ASSERT_LE(text.size(), cap) << name;
        ProjectGameSettings s = LocalSettings();
        Json doc;
        std::vector<SettingsProblem> problems;
        std::string error;
        ASSERT_TRUE(SettingsDocument::Parse(text, s, doc, problems, error)) << name << ": " << error;
        const auto applied = SettingsDocument::Apply(doc, s);
        problems.insert(problems.end(), applied.begin(), applied.end());
        EXPECT_GE(problems.size(), 1u) << name;
        // Tens of thousands of bad entries may not each produce a problem, or the list would
        // itself become the cost.
        EXPECT_LE(problems.size(), 20u) << name;
        // Measured on the parsed document, before the tree is considered, so surplus content has
        // to be dropped while reading and not only when applying.
        EXPECT_LE(doc.dump().size(), saneDump) << name;
        // The tree gets a wider margin because its arrays may legitimately grow to their bounds,
        // each new entry beginning as a copy of the last one.
        EXPECT_LE(SettingsDocument::Write(s).dump().size(), 20 * saneDump) << name;
    }
}

TEST(SettingsTree, TheValuesTakenFormADocumentOfTheirOwn) {
    ProjectGameSettings s = LocalSettings();
    // Read before applying: the -1 sent for this entry is refused, and its place in the taken
    // document holds this kept price.
    const int localPrice = s.gameplaySettings.upgrades.purchaseRoomPrice[1];
    Json taken;
    const auto problems = ApplyText(s, R"({"gameplaySettings": {"startingBudget": 1e309,
        "rewardVideos": {"cashRain": {"duration": 9000, "cooldown": "soon"}, "extraTrader": {"Cooldown": 5}},
        "upgrades": {"purchaseRoomPrice": [100, -1], "room": [{}, {"storage": {"startInventory": 0}},
                     {"storage": {"startInventory": 33}}, 4]}}})",
                                    &taken);
    // The six are the budget beyond double range, the cooldown given as text, Cooldown without its
    // blank, the price of -1, the inventory of 0, and the number 4 where a room belongs.
    EXPECT_EQ(problems.size(), 6u);
    // Refused values are left out; an array keeps its places, a refused entry holding what it kept.
    EXPECT_EQ(taken, Json::parse(fmt::format(R"({{"gameplaySettings": {{
        "rewardVideos": {{"cashRain": {{"duration": 9000}}}},
        "upgrades": {{"purchaseRoomPrice": [100, {}], "room": [{{}}, {{}}, {{"storage": {{"startInventory": 33}}}}]}}}}}})",
                                             localPrice)));

    // Laid over an older document key by key, arrays by index.
    Json older =
        Json::parse(R"({"gameplaySettings": {"startingBudget": 321, "rewardVideos": {"cashRain": {"duration": 1}},
        "upgrades": {"purchaseRoomPrice": [5, 6, 7], "room": [{"storage": {"startInventory": 4}}]}}})");
    SettingsDocument::Merge(older, taken);
    // The budget of 321 survives because its replacement was refused, and the third price, 7,
    // because the taken array is shorter. Empty objects change nothing, so room 0 keeps its
    // inventory of 4. The doubled braces are fmt's escape for single ones.
    EXPECT_EQ(older, Json::parse(fmt::format(R"({{"gameplaySettings": {{"startingBudget": 321,
        "rewardVideos": {{"cashRain": {{"duration": 9000}}}},
        "upgrades": {{"purchaseRoomPrice": [100, {}, 7], "room": [{{"storage": {{"startInventory": 4}}}}, {{}},
                     {{"storage": {{"startInventory": 33}}}}]}}}}}})",
                                             localPrice)));
}

TEST(SettingsTree, WrittenDocumentReadsBackToTheSameTree) {
    ProjectGameSettings s = LocalSettings();
    // Starts from defaults instead of the local values, so a value the writer left out would show
    // up as a difference wherever the two disagree.
    ProjectGameSettings copy;
    EXPECT_TRUE(SettingsDocument::Apply(SettingsDocument::Write(s), copy).empty());
    EXPECT_EQ(SettingsDocument::Write(copy), SettingsDocument::Write(s));
}

TEST(SettingsTree, LocalValuesMakeTheGamePlayable) {
    const ProjectGameSettings s = LocalSettings();
    const auto& g = s.gameplaySettings;
    // The first farm is affordable from the starting budget.
    ASSERT_FALSE(g.upgrades.room.empty());
    // These stop the test early, because the checks below index the first room and its first farm
    // directly.
    ASSERT_FALSE(g.upgrades.room[0].cryptofarms.empty());
    EXPECT_LE(g.upgrades.room[0].cryptofarms[0].purchasePcPrice, g.startingBudget);
    // Crypto only turns into dollars at a bank: the first farm and the first bank together.
    EXPECT_LE(g.upgrades.room[0].cryptofarms[0].purchasePcPrice + g.upgrades.exchanger.PurchasePriceForBank(0),
              g.startingBudget);
    // Event cooldowns of one to a few minutes.
    for (float cooldown :
         {g.rewardVideos.cashRain.CooldownSeconds(), g.rewardVideos.extraTrader.CooldownSeconds(),
          g.rewardVideos.autoExchanger.CooldownSeconds(), g.rewardVideos.miningBoost.CooldownSeconds(),
          g.rewardVideos.electricityProblem.CooldownSeconds(), g.rewardVideos.specialCoinsRoom1.CooldownSeconds()}) {
        // Compared in seconds, after the conversion from milliseconds, so the document has to hold
        // 60000 to 300000.
        EXPECT_GE(cooldown, 60.0f);
        EXPECT_LE(cooldown, 300.0f);
    }
}

}  // namespace

#include "upgrades/DefaultSettingsDocument.h"

namespace {

// The built-in document is generated from the asset at build time: byte for byte the same.
TEST(DefaultSettingsDocument, IsTheAssetsFile) {
    // Opened in binary mode so that no line ending is translated; otherwise a byte-for-byte
    // comparison could differ between platforms.
    std::ifstream in(COINSTACK_SOURCE_DIR "/assets/settings.json", std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    // A file that could not be opened would also read as empty, and an empty built-in document
    // would then appear to match it.
    ASSERT_FALSE(ss.str().empty());
    EXPECT_EQ(std::string(DefaultSettingsDocument()), ss.str());
}

}  // namespace

namespace {

// Every leaf of the local document replaced, in turn, by values of every other shape: the
// reader reports each one by its path and never takes it.
TEST(SettingsTreeRobustness, EveryLeafWithAWrongValueIsReportedAndRefused) {
    std::ifstream in(COINSTACK_SOURCE_DIR "/assets/settings.json");
    std::stringstream ss;
    ss << in.rdbuf();
    // Used directly as a JSON value, without SettingsDocument::Parse, so this test covers the
    // checks made by Apply alone.
    const Json local = Json::parse(ss.str());
    ProjectGameSettings base;
    ASSERT_TRUE(SettingsDocument::Apply(local, base).empty());
    const Json baseOut = SettingsDocument::Write(base);

    // Flattening gives one entry per leaf, keyed by its JSON pointer, so new settings join the
    // test without being listed here.
    const Json flat = local.flatten();
    const std::vector<Json> wrongValues{Json("text"), Json(true), Json::object(), Json(-1e12)};
    int checked = 0;
    for (auto it = flat.begin(); it != flat.end(); ++it) {
        for (const Json& wrong : wrongValues) {
            // A fresh copy each time keeps exactly one leaf wrong, which is what makes the
            // expected count of one problem exact.
            Json doc = local;
            doc[Json::json_pointer(it.key())] = wrong;
            ProjectGameSettings s = base;
            const auto problems = SettingsDocument::Apply(doc, s);
            // -1e12 is a number out of range for every key, ints and floats alike.
            EXPECT_EQ(problems.size(), 1u) << it.key() << " = " << wrong.dump();
            // All the other leaves repeat values the tree already has, so any difference has to
            // come from the wrong one.
            EXPECT_EQ(SettingsDocument::Write(s), baseOut) << it.key() << " = " << wrong.dump();
            ++checked;
        }
    }
    // Four checks are made per leaf, so passing needs at least 101 leaves. Without this, an empty
    // document would make the loops succeed by doing nothing.
    EXPECT_GT(checked, 400);
}

}  // namespace
