// The settings tree: exact keys, conversions, index guards, and reading documents onto it.
#include <gtest/gtest.h>
#include <fstream>
#include <sstream>
#include "services/SettingsDocument.h"
#include "upgrades/ProjectGameSettings.h"
#include "upgrades/UpgradeStageSettings.h"

namespace {

using Json = SettingsDocument::Json;

std::vector<SettingsProblem> ApplyText(ProjectGameSettings& settings, const char* text) {
    return SettingsDocument::Apply(Json::parse(text), settings);
}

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
    std::vector<std::string> missing;
    const auto problems = SettingsDocument::Apply(Json::parse(ss.str()), settings, &missing);
    for (const auto& p : problems) ADD_FAILURE() << p.path << ": " << p.message;
    for (const auto& m : missing) ADD_FAILURE() << "missing " << m;
}

TEST(SettingsTree, BlankBearingKeysAreBoundWithTheirBlank) {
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
    const int local = s.gameplaySettings.rewardVideos.extraTrader.Cooldown;
    const auto problems = ApplyText(s, R"({"gameplaySettings": {"rewardVideos": {"extraTrader": {"Cooldown": 1000}}}})");
    EXPECT_EQ(s.gameplaySettings.rewardVideos.extraTrader.Cooldown, local);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].path, "gameplaySettings.rewardVideos.extraTrader.Cooldown");
    EXPECT_NE(problems[0].message.find("unknown key"), std::string::npos);
    EXPECT_NE(problems[0].message.find("\"Cooldown \""), std::string::npos);
}

TEST(SettingsTree, TimesArePeriodsInSecondsAndPercentsAreFractions) {
    ProjectGameSettings s;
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
    EXPECT_EQ(up.exchanger.PurchasePriceForBank(7), 2500);

    up.purchaseRoomPrice = {1500, 8000};
    EXPECT_EQ(up.PurchaseRoomPriceAt(1, 42), 8000);
    EXPECT_EQ(up.PurchaseRoomPriceAt(2, 42), 42);
    EXPECT_EQ(up.PurchaseRoomPriceAt(-1, 42), 42);

    EXPECT_NE(up.RoomAt(1), nullptr);
    EXPECT_EQ(up.RoomAt(static_cast<int>(up.room.size())), nullptr);
    EXPECT_EQ(up.RoomAt(-1), nullptr);
    EXPECT_EQ(up.RoomAt(0)->FarmAt(99), nullptr);
    EXPECT_EQ(up.RoomAt(0)->FarmAt(-1), nullptr);
}

struct BadValue {
    const char* document;
    const char* path;
    const char* messageStart;
};

class BadValues : public ::testing::TestWithParam<BadValue> {};

TEST_P(BadValues, AreReportedByPathAndKeepTheValue) {
    ProjectGameSettings s = LocalSettings();
    const Json before = SettingsDocument::Write(s);
    const auto problems = ApplyText(s, GetParam().document);
    ASSERT_EQ(problems.size(), 1u) << GetParam().document;
    EXPECT_EQ(problems[0].path, GetParam().path);
    EXPECT_EQ(problems[0].message.rfind(GetParam().messageStart, 0), 0u) << problems[0].message;
    EXPECT_EQ(SettingsDocument::Write(s), before);
}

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
        BadValue{R"([1, 2])", "(document)", "wrong type"}));

TEST(SettingsTree, PartialDocumentOverridesOnlyItsKeys) {
    ProjectGameSettings s = LocalSettings();
    ProjectGameSettings expected = LocalSettings();
    const auto problems = ApplyText(s, R"({"gameplaySettings": {"startingBudget": 777,
        "upgrades": {"room": [{}, {"storage": {"startInventory": 55}}]}}})");
    EXPECT_TRUE(problems.empty());
    expected.gameplaySettings.startingBudget = 777;
    expected.gameplaySettings.upgrades.room[1].storage.startInventory = 55;
    EXPECT_EQ(SettingsDocument::Write(s), SettingsDocument::Write(expected));
}

TEST(SettingsTree, ArraysMergeByIndexAndMayGrow) {
    ProjectGameSettings s = LocalSettings();
    const std::size_t rooms = s.gameplaySettings.upgrades.room.size();
    const int lastFarmPrice = s.gameplaySettings.upgrades.room.back().cryptofarms.back().purchasePcPrice;
    std::string doc = R"({"gameplaySettings": {"upgrades": {"purchaseRoomPrice": [5, 6, 7], "room": [)";
    for (std::size_t i = 0; i < rooms; ++i) doc += "{},";
    doc += R"({"storage": {"purchaseStoragePrice": 9}}]}}})";
    EXPECT_TRUE(ApplyText(s, doc.c_str()).empty());
    const auto& up = s.gameplaySettings.upgrades;
    EXPECT_EQ(up.purchaseRoomPrice, (std::vector<int>{5, 6, 7}));
    ASSERT_EQ(up.room.size(), rooms + 1);
    // A new entry starts from the last one, then takes the document's values.
    EXPECT_EQ(up.room.back().storage.purchaseStoragePrice, 9);
    EXPECT_EQ(up.room.back().cryptofarms.back().purchasePcPrice, lastFarmPrice);
}

TEST(SettingsTree, WrittenDocumentReadsBackToTheSameTree) {
    ProjectGameSettings s = LocalSettings();
    ProjectGameSettings copy;
    EXPECT_TRUE(SettingsDocument::Apply(SettingsDocument::Write(s), copy).empty());
    EXPECT_EQ(SettingsDocument::Write(copy), SettingsDocument::Write(s));
}

TEST(SettingsTree, LocalValuesMakeTheGamePlayable) {
    const ProjectGameSettings s = LocalSettings();
    const auto& g = s.gameplaySettings;
    // The first farm is affordable from the starting budget.
    ASSERT_FALSE(g.upgrades.room.empty());
    ASSERT_FALSE(g.upgrades.room[0].cryptofarms.empty());
    EXPECT_LE(g.upgrades.room[0].cryptofarms[0].purchasePcPrice, g.startingBudget);
    // Crypto only turns into dollars at a bank: the first farm and the first bank together.
    EXPECT_LE(g.upgrades.room[0].cryptofarms[0].purchasePcPrice + g.upgrades.exchanger.PurchasePriceForBank(0),
              g.startingBudget);
    // Event cooldowns of one to a few minutes.
    for (float cooldown : {g.rewardVideos.cashRain.CooldownSeconds(), g.rewardVideos.extraTrader.CooldownSeconds(),
                           g.rewardVideos.autoExchanger.CooldownSeconds(), g.rewardVideos.miningBoost.CooldownSeconds(),
                           g.rewardVideos.electricityProblem.CooldownSeconds(),
                           g.rewardVideos.specialCoinsRoom1.CooldownSeconds()}) {
        EXPECT_GE(cooldown, 60.0f);
        EXPECT_LE(cooldown, 300.0f);
    }
}

}  // namespace

#include "upgrades/DefaultSettingsDocument.h"

namespace {

// The built-in document is generated from the asset at build time: byte for byte the same.
TEST(DefaultSettingsDocument, IsTheAssetsFile) {
    std::ifstream in(COINSTACK_SOURCE_DIR "/assets/settings.json", std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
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
    const Json local = Json::parse(ss.str());
    ProjectGameSettings base;
    ASSERT_TRUE(SettingsDocument::Apply(local, base).empty());
    const Json baseOut = SettingsDocument::Write(base);

    const Json flat = local.flatten();
    const std::vector<Json> wrongValues{Json("text"), Json(true), Json::object(), Json(-1e12)};
    int checked = 0;
    for (auto it = flat.begin(); it != flat.end(); ++it) {
        for (const Json& wrong : wrongValues) {
            Json doc = local;
            doc[Json::json_pointer(it.key())] = wrong;
            ProjectGameSettings s = base;
            const auto problems = SettingsDocument::Apply(doc, s);
            // -1e12 is a number out of range for every key, ints and floats alike.
            EXPECT_EQ(problems.size(), 1u) << it.key() << " = " << wrong.dump();
            EXPECT_EQ(SettingsDocument::Write(s), baseOut) << it.key() << " = " << wrong.dump();
            ++checked;
        }
    }
    EXPECT_GT(checked, 400);
}

}  // namespace
