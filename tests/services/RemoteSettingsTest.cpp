// The remote settings document over HTTP: override, partial and malformed documents, the cache.
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include "core/ListResources.h"
#include "services/SettingsServer.h"
#include "core/Resource.h"
#include "services/GameSettingsLoader.h"
#include "services/Umbrella.h"
#include "upgrades/ProjectGameSettings.h"

namespace fs = std::filesystem;

namespace {

// The path is built by joining string literals, so COINSTACK_SOURCE_DIR must expand to a quoted
// literal. It keeps the tests independent of the working directory.
const std::string kLocal = COINSTACK_SOURCE_DIR "/assets/settings.json";

// Settings are built in layers: the local file first, then the remote document or its cached copy
// over it. The tests check the merged values together with the report, whose remoteSource says
// which copy was used and whose warnings name what was refused. Cache and services file live in
// dataDir, so two Build calls in one test act like two starts of the game with the same data
// folder.
class RemoteSettings : public ::testing::Test {
protected:
    void SetUp() override {
        Umbrella::Reset();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Test name and process id together keep tests that run in parallel from reading each
        // other's cache.
        dataDir = fs::temp_directory_path() /
                  ("coinstack-settings-" + std::string(info->name()) + "-" + std::to_string(::getpid()));
        // A folder left by an aborted run with the same process id could hold a cache, which would
        // change the result of tests that expect none.
        fs::remove_all(dataDir);
        fs::create_directories(dataDir);
        ProjectGameSettings local;
        std::vector<std::string> warnings;
        // The expected local values are read from the shipped file and not written out here, so
        // tuning that file does not break the comparisons. If this assertion fails, googletest
        // skips the test body but still runs TearDown.
        ASSERT_TRUE(GameSettingsLoader::ApplyFile(kLocal, "local settings", local, warnings));
        localBudget = local.gameplaySettings.startingBudget;
        localTraderCooldown = local.gameplaySettings.rewardVideos.extraTrader.Cooldown;
    }
    void TearDown() override { fs::remove_all(dataDir); }

    // An empty url means that no address is given by the caller; the services file in dataDir may
    // then name one, and otherwise only the cache is left.
    ProjectGameSettings Build(const std::string& url, GameSettingsLoadReport& report) {
        return ProjectServerInterface::BuildGameSettings(kLocal, url, dataDir.string(), report);
    }
    // Matching a part of the text lets a test pin the key path and the reason without fixing the
    // whole message.
    static bool AnyWarningContains(const GameSettingsLoadReport& report, const std::string& text) {
        for (const auto& w : report.warnings)
            if (w.find(text) != std::string::npos) return true;
        return false;
    }

    fs::path dataDir;
    int localBudget = 0;
    int localTraderCooldown = 0;
};

TEST_F(RemoteSettings, RemoteValuesOverrideLocalOnesKeyByKey) {
    SettingsServer server;
    // The document carries just two keys, at different depths, so the merge has to work per key
    // and not replace whole sections.
    server.Serve(R"({"gameplaySettings": {"startingBudget": 555, "rewardVideos": {"cashRain": {"duration": 9000}}}})");
    GameSettingsLoadReport report;
    ProjectGameSettings s = Build(server.Url(), report);
    EXPECT_TRUE(report.warnings.empty());
    EXPECT_EQ(report.remoteSource, "remote");
    EXPECT_EQ(s.gameplaySettings.startingBudget, 555);
    EXPECT_EQ(s.gameplaySettings.rewardVideos.cashRain.duration, 9000);
    // Keys the document does not carry keep their local values.
    EXPECT_EQ(s.gameplaySettings.rewardVideos.extraTrader.Cooldown, localTraderCooldown);
    // The build itself writes the cache after a good remote document; no separate save call is
    // needed.
    EXPECT_TRUE(fs::exists(dataDir / GameSettingsLoader::kCacheFileName));
}

TEST_F(RemoteSettings, WrongValuesAreNamedAndTheRestStillApplies) {
    SettingsServer server;
    // The settings key really is "Cooldown " with a trailing space. The warning puts it in quotes
    // so that the space can be seen. Its value 0 is refused, yet duration in the same object still
    // applies.
    server.Serve(R"({"gameplaySettings": {"startingBudget": "a lot",
        "rewardVideos": {"extraTrader": {"Cooldown ": 0, "duration": 20000}}}})");
    GameSettingsLoadReport report;
    ProjectGameSettings s = Build(server.Url(), report);
    EXPECT_EQ(s.gameplaySettings.startingBudget, localBudget);
    EXPECT_EQ(s.gameplaySettings.rewardVideos.extraTrader.Cooldown, localTraderCooldown);
    EXPECT_EQ(s.gameplaySettings.rewardVideos.extraTrader.duration, 20000);
    EXPECT_TRUE(AnyWarningContains(report, "gameplaySettings.startingBudget: wrong type"));
    EXPECT_TRUE(AnyWarningContains(report, "gameplaySettings.rewardVideos.extraTrader.\"Cooldown \": out of range"));
}

TEST_F(RemoteSettings, MalformedDocumentFallsBackToTheCache) {
    SettingsServer server;
    server.Serve(R"({"gameplaySettings": {"startingBudget": 321}})");
    GameSettingsLoadReport first;
    // This first build is run for its side effect: it leaves 321 in the cache for the builds
    // below.
    Build(server.Url(), first);
    ASSERT_EQ(first.remoteSource, "remote");

    // The text stops after the colon, so it does not parse and no part of it can be applied.
    server.Serve(R"({"gameplaySettings": {"startingBudget": )");
    GameSettingsLoadReport report;
    ProjectGameSettings s = Build(server.Url(), report);
    EXPECT_EQ(report.remoteSource, "cache");
    EXPECT_EQ(s.gameplaySettings.startingBudget, 321);
    EXPECT_TRUE(AnyWarningContains(report, "not a valid document"));
    // The bad document did not replace the good cached one.
    GameSettingsLoadReport again;
    // With an empty url the cache is the only remote source left, so 321 here can come from
    // nowhere else.
    EXPECT_EQ(ProjectServerInterface::BuildGameSettings(kLocal, "", dataDir.string(), again)
                  .gameplaySettings.startingBudget,
              321);
}

TEST_F(RemoteSettings, ARefusedKeyKeepsTheLastGoodRemoteValue) {
    // Held by pointer so that reset() can stop the server in the middle of the test. The address
    // is copied out first because it is needed after the server is gone.
    auto server = std::make_unique<SettingsServer>();
    const std::string url = server->Url();
    server->Serve(R"({"gameplaySettings": {"startingBudget": 321, "rewardVideos": {"cashRain": {"duration": 9000}}}})");
    GameSettingsLoadReport first;
    Build(url, first);
    ASSERT_EQ(first.remoteSource, "remote");

    // The next document gets the budget wrong (beyond any number) and changes the duration.
    server->Serve(
        R"({"gameplaySettings": {"startingBudget": 1e309, "rewardVideos": {"cashRain": {"duration": 8000}}}})");
    GameSettingsLoadReport report;
    ProjectGameSettings s = Build(url, report);
    // The refused key falls back to 321 from the earlier remote document, not to the local file:
    // the last good remote values lie between the local layer and the new document.
    EXPECT_EQ(s.gameplaySettings.startingBudget, 321);
    EXPECT_EQ(s.gameplaySettings.rewardVideos.cashRain.duration, 8000);
    EXPECT_TRUE(AnyWarningContains(report, "remote settings: gameplaySettings.startingBudget: out of range: 1e309"));

    // Offline, the cache gives the same: every key's last good value.
    server.reset();
    GameSettingsLoadReport offline;
    ProjectGameSettings o = Build(url, offline);
    EXPECT_EQ(offline.remoteSource, "cache");
    // The cache holds a merge of the two documents, 321 from the first and 8000 from the second.
    // Caching the second document as received would have lost the budget.
    EXPECT_EQ(o.gameplaySettings.startingBudget, 321);
    EXPECT_EQ(o.gameplaySettings.rewardVideos.cashRain.duration, 8000);
}

TEST_F(RemoteSettings, ACacheWithANumberBeyondRangeKeepsItsOtherValues) {
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // Build reads it. -1e309 is valid JSON but lies beyond a double, whose limit is about 1.8e308.
    std::ofstream(dataDir / GameSettingsLoader::kCacheFileName)
        << R"({"gameplaySettings": {"startingBudget": -1e309, "rewardVideos": {"cashRain": {"duration": 7000}}}})";
    GameSettingsLoadReport report;
    ProjectGameSettings s = Build("", report);
    EXPECT_EQ(report.remoteSource, "cache");
    // No earlier good remote value exists here, so the refused budget drops through to the local
    // one.
    EXPECT_EQ(s.gameplaySettings.startingBudget, localBudget);
    EXPECT_EQ(s.gameplaySettings.rewardVideos.cashRain.duration, 7000);
    EXPECT_TRUE(AnyWarningContains(report, "cached settings: gameplaySettings.startingBudget: out of range: -1e309"));
}

TEST_F(RemoteSettings, ArrayEntriesPastWhatTheWorldUsesCostNothingAndStayOutOfTheCache) {
    // The list grows to just under the size limit. The 64 bytes held back cover the 48 bytes of
    // JSON put around it below, so the document is accepted for its size and only the number of
    // entries is at issue.
    std::string rooms;
    while (rooms.size() < GameSettingsLoader::kMaxDocumentBytes - 64) rooms += rooms.empty() ? "{}" : ",{}";
    SettingsServer server;
    server.Serve(R"({"gameplaySettings": {"upgrades": {"room": [)" + rooms + "]}}}");
    GameSettingsLoadReport report;
    ProjectGameSettings s = Build(server.Url(), report);
    EXPECT_EQ(report.remoteSource, "remote");
    ASSERT_EQ(report.warnings.size(), 1u);
    // n entries take 3n - 1 characters, two for each "{}" and one for each comma between them, so
    // size / 3 + 1 gives n back. Three entries take 8 characters, and 8 / 3 + 1 = 3.
    EXPECT_NE(report.warnings[0].find("gameplaySettings.upgrades.room: " + std::to_string(rooms.size() / 3 + 1) +
                                      " entries, more than the 16"),
              std::string::npos)
        << report.warnings[0];
    // Surplus entries are cut off and the first ones kept, instead of the whole list being
    // refused. The small cache below shows that the cut happens before the document is saved.
    EXPECT_EQ(s.gameplaySettings.upgrades.room.size(), QVGameSettings::GameSettings::Upgrades::kMaxRooms);
    EXPECT_LT(fs::file_size(dataDir / GameSettingsLoader::kCacheFileName), 1024u);
}

TEST_F(RemoteSettings, ServerDownUsesTheCache) {
    auto server = std::make_unique<SettingsServer>();
    const std::string url = server->Url();
    server->Serve(R"({"gameplaySettings": {"startingBudget": 444}})");
    GameSettingsLoadReport first;
    Build(url, first);
    ASSERT_EQ(first.remoteSource, "remote");
    // Destroying the server joins its thread and closes the port, so the next fetch fails to
    // connect while url still names the old address.
    server.reset();

    GameSettingsLoadReport report;
    ProjectGameSettings s = Build(url, report);
    EXPECT_EQ(report.remoteSource, "cache");
    EXPECT_EQ(s.gameplaySettings.startingBudget, 444);
    EXPECT_TRUE(AnyWarningContains(report, "remote settings " + url));
}

TEST_F(RemoteSettings, ServerDownWithoutCacheKeepsLocalValues) {
    // Starting a server and stopping it at once gives a well-formed local address on which nothing
    // listens any more.
    auto server = std::make_unique<SettingsServer>();
    const std::string url = server->Url();
    server.reset();
    GameSettingsLoadReport report;
    ProjectGameSettings s = Build(url, report);
    EXPECT_EQ(report.remoteSource, "none");
    EXPECT_EQ(s.gameplaySettings.startingBudget, localBudget);
    // The one warning is for the failed fetch. A cache that does not exist is a normal state and
    // adds no warning of its own.
    EXPECT_EQ(report.warnings.size(), 1u);
}

TEST_F(RemoteSettings, ErrorStatusAndOversizedDocumentsAreRejected) {
    SettingsServer server;
    // The body is a valid document with budget 1, so the status alone must keep it out.
    server.Serve(R"({"gameplaySettings": {"startingBudget": 1}})", 503);
    GameSettingsLoadReport report;
    EXPECT_EQ(Build(server.Url(), report).gameplaySettings.startingBudget, localBudget);
    EXPECT_TRUE(AnyWarningContains(report, "HTTP status 503"));

    // The padding by itself has the full permitted length, and the 11 characters around it push
    // the document over the limit.
    server.Serve("{\"pad\": \"" + std::string(GameSettingsLoader::kMaxDocumentBytes, 'x') + "\"}");
    GameSettingsLoadReport big;
    // Neither answer was accepted, so no cache was written and the local budget is what remains.
    EXPECT_EQ(Build(server.Url(), big).gameplaySettings.startingBudget, localBudget);
    EXPECT_TRUE(AnyWarningContains(big, "larger than"));
}

TEST_F(RemoteSettings, ASlowServerIsAbandoned) {
    SettingsServer server;
    // The delay of 4000 ms must stay longer than the loader is willing to wait. The body would set
    // the budget to 2, so the local value below shows that the answer was not used.
    server.Serve(R"({"gameplaySettings": {"startingBudget": 2}})", 200, 4000);
    GameSettingsLoadReport report;
    ProjectGameSettings s = Build(server.Url(), report);
    EXPECT_EQ(s.gameplaySettings.startingBudget, localBudget);
    EXPECT_EQ(report.remoteSource, "none");
    ASSERT_EQ(report.warnings.size(), 1u);
    EXPECT_NE(report.warnings[0].find("remote settings"), std::string::npos);
}

TEST_F(RemoteSettings, OnlyHttpAndHttpsAddressesAreAccepted) {
    // The list covers other schemes, a missing scheme, an empty host, a user name before the host
    // and a space in the host. One warning for each also shows that a refused address is reported
    // once.
    for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/settings.json", "settings.json", "http://",
                            "http://user@127.0.0.1/x", "javascript:alert(1)", "http://a b/"}) {
        GameSettingsLoadReport report;
        ProjectGameSettings s = Build(url, report);
        EXPECT_EQ(s.gameplaySettings.startingBudget, localBudget) << url;
        EXPECT_EQ(report.warnings.size(), 1u) << url;
    }
    std::string error;
    // Accepted forms include a path with a query, a scheme in capitals and a bare host with a
    // port. The .invalid domain is reserved and never resolves, so this answer rests on the form
    // of the address.
    EXPECT_TRUE(GameSettingsLoader::IsAcceptedUrl("https://example.invalid/game/settings?v=2", error));
    EXPECT_TRUE(GameSettingsLoader::IsAcceptedUrl("HTTP://127.0.0.1:8080", error));
}

TEST_F(RemoteSettings, TheDataFolderNamesTheServerWhenNoAddressIsGiven) {
    SettingsServer server;
    server.Serve(R"({"gameplaySettings": {"startingBudget": 808}})");
    // With no address passed in, settingsUrl from this file is used, and report.url tells which
    // address was chosen in the end.
    std::ofstream(dataDir / GameSettingsLoader::kServicesFileName) << R"({"settingsUrl": ")" << server.Url() << R"("})";
    GameSettingsLoadReport report;
    EXPECT_EQ(Build("", report).gameplaySettings.startingBudget, 808);
    EXPECT_EQ(report.url, server.Url());

    // Opening the stream again truncates the file, so the number 5 replaces the earlier entry
    // instead of following it.
    std::ofstream(dataDir / GameSettingsLoader::kServicesFileName) << R"({"settingsUrl": 5})";
    GameSettingsLoadReport bad;
    Build("", bad);
    EXPECT_TRUE(AnyWarningContains(bad, "settingsUrl: wrong type"));
}

TEST_F(RemoteSettings, ACorruptCacheIsReportedAndIgnored) {
    // A file is present but cannot be parsed, so the source is "none" and not "cache", and the
    // damage shows up as a warning.
    std::ofstream(dataDir / GameSettingsLoader::kCacheFileName) << "\x01\x02 not json";
    GameSettingsLoadReport report;
    ProjectGameSettings s = Build("", report);
    EXPECT_EQ(s.gameplaySettings.startingBudget, localBudget);
    EXPECT_EQ(report.remoteSource, "none");
    EXPECT_TRUE(AnyWarningContains(report, "cached settings"));
}

TEST_F(RemoteSettings, LoadInstallsTheSettingsForTheGame) {
    SettingsServer server;
    server.Serve(R"({"gameplaySettings": {"startingBudget": 250}})");
    // Unlike BuildGameSettings, which returns its result, this call installs the settings that
    // GetGameSettings() hands out to the game.
    ProjectServerInterface::LoadGameSettings(kLocal, server.Url(), dataDir.string());
    ASSERT_NE(ProjectServerInterface::GetGameSettings(), nullptr);
    EXPECT_EQ(ProjectServerInterface::GetGameSettings()->gameplaySettings.startingBudget, 250);

    // A new player's dollars come from the starting budget.
    ListResources::ResetInstance();
    // The old table is dropped and a new one created after the load, so its starting amounts can
    // come from the loaded settings.
    auto table = ListResources::CreateDefault();
    table->Singleton();
    Resource* dollar = table->GetResource(CurrencyType::Dollar);
    ASSERT_NE(dollar, nullptr);
    // resourcesCount is indexed by the number the table gives a resource, so the lookup goes from
    // currency to resource, to number, to slot.
    EXPECT_EQ(table->resourcesCount[static_cast<std::size_t>(table->GetNumber(dollar))].count, 250);
    // Dropped again so that later tests do not meet a table holding 250 dollars.
    ListResources::ResetInstance();
}

TEST_F(RemoteSettings, AMissingOrDamagedLocalFileLeavesTheBuiltInValues) {
    GameSettingsLoadReport report;
    ProjectGameSettings s =
        ProjectServerInterface::BuildGameSettings((dataDir / "nope.json").string(), "", dataDir.string(), report);
    ASSERT_EQ(report.warnings.size(), 1u);
    EXPECT_NE(report.warnings[0].find("nope.json"), std::string::npos);
    // localBudget was read from the shipped file, while s holds the built-in value, so this line
    // also requires the two to agree. Changing the starting budget in one place means changing it
    // in the other.
    EXPECT_EQ(s.gameplaySettings.startingBudget, localBudget);

    // A wrong value in the local file costs just that key: the budget of 12 applies and cooldown
    // keeps its positive built-in value.
    const fs::path damaged = dataDir / "damaged.json";
    std::ofstream(damaged)
        << R"({"gameplaySettings": {"startingBudget": 12, "rewardVideos": {"cashRain": {"cooldown": "soon"}}}})";
    GameSettingsLoadReport partial;
    ProjectGameSettings p = ProjectServerInterface::BuildGameSettings(damaged.string(), "", dataDir.string(), partial);
    EXPECT_EQ(p.gameplaySettings.startingBudget, 12);
    EXPECT_GT(p.gameplaySettings.rewardVideos.cashRain.cooldown, 0);
    ASSERT_EQ(partial.warnings.size(), 1u);
    EXPECT_NE(partial.warnings[0].find("gameplaySettings.rewardVideos.cashRain.cooldown"), std::string::npos);
}

}  // namespace
