// A scenario script played by the scenario driver against the player's own yard.
#include <gtest/gtest.h>
#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include "ShowcaseScene.h"
#include "app/SceneScenarioHost.h"
#include "app/ScenarioDriver.h"
#include "app/ScenarioDump.h"
#include "app/ScenarioScript.h"
#include "player/PlayerStateReport.h"

namespace {

// Runs a whole pickup from script to result: the yard is built with a stocked storage, the driver
// plays the script, and the outcome is read back from the JSON dump rather than from the player
// object. The inner block ends the driver and host before the scene, and the tweens are killed
// while the scene is still alive.
TEST(PlayerScenario, WalkIntoAStorageOfTwelveCoinsAndCarryThemOff) {
    const std::string path = std::string(COINSTACK_SOURCE_DIR) + "/tests/scenarios/player/storage_pickup.script";
    std::string error;
    const auto script = ScenarioScript::Load(path, &error);
    ASSERT_TRUE(script) << error;

    Scene scene;
    PlayerController* player = nullptr;
    {
        SceneScenarioHost host(scene);
        showcase::Options options;
        // Starting with nothing carried means every coin counted later came from the storage.
        // Tween hooks stay off because the host already updates tweens, and a second update would
        // run them at double speed.
        options.carry = false;
        options.steer = false;
        options.storage = true;
        options.tweenHooks = false;
        player = showcase::Build(scene, host.driver(), options);
        // The section keeps a raw player pointer, so it is added once Build has returned the
        // player and cleared below before the scene goes.
        ScenarioDump::AddSection("player", [player] { return PlayerStateReport::ToJson(*player); });

        ScenarioDriver driver(host, *script);
        const ScenarioResult result = driver.Run();
        EXPECT_EQ(result.exitCode, 0) << result.message;

        // The dump a tester reads afterwards.
        // COINSTACK_PLAYER_DUMP keeps it where a tester wants it.
        const char* keep = std::getenv("COINSTACK_PLAYER_DUMP");
        const std::filesystem::path dump =
            keep ? std::filesystem::path(keep)
                 : std::filesystem::temp_directory_path() / ("player-scenario-" + std::to_string(::getpid()) + ".json");
        ASSERT_TRUE(ScenarioDump::WriteFile(dump.string(), &error)) << error;
        std::ifstream in(dump);
        const nlohmann::json state = nlohmann::json::parse(in);
        EXPECT_EQ(state["player"]["wallet"]["Exchange"], 6);
        EXPECT_EQ(state["player"]["wallet"]["Ethereum"], 6);
        EXPECT_EQ(state["player"]["wallet"]["Dollar"], 0);
        // Starting from 0 makes the check fail if no column holds more than one kind. Six of each
        // coin in one column gives 12.
        int crypto = 0;
        for (const auto& column : state["player"]["stack"])
            if (column["kinds"].size() > 1) crypto = column["count"];
        EXPECT_EQ(crypto, 12);
        if (!keep) std::filesystem::remove(dump);
        ScenarioDump::Clear();
    }
    TweenEngine::KillAll();
}

}  // namespace
