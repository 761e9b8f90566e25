// A writer killed at any moment leaves a save file that loads.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <random>
#include <sys/wait.h>
#include <unistd.h>
#include "persistence/GameDataHandler.h"
#include "production/StorageData.h"
#include "world/ChunkData.h"

namespace {

namespace fs = std::filesystem;

// Builds a tree whose time stamp repeats its size: a size of 3 gives three entries and a stamp of
// 3 seconds in ticks. A loaded file can thus be checked for completeness without knowing which
// save wrote it.
GlobalGameData Tree(int size) {
    auto top = std::make_shared<DataDictionary>();
    for (int e = 0; e < size; ++e) {
        auto entity = std::make_shared<DataDictionary>();
        entity->Add(0, std::make_shared<ChunkData>(e % 2 == 0));
        entity->Add(1, std::make_shared<StorageData>(std::vector<ResourceData>{{1, e}, {2, size}}, e, 100, 7));
        top->Add(e, entity);
    }
    return GlobalGameData(DateTime(static_cast<int64_t>(size) * TimeSpan::TicksPerSecond, DateTimeKind::Local), top);
}

TEST(CrashSafety, KilledWhileSavingTheFileAlwaysLoads) {
    const fs::path folder = fs::temp_directory_path() / ("coinstack-crash-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const std::string path = (folder / "GameData.dat").string();
    {
        GlobalGameData first = Tree(1);
        // One whole save exists before any writer is killed, so even a child stopped during its
        // first save leaves something to load. Its single entry sets it apart from the later
        // trees, which have two or more.
        ASSERT_TRUE(GameDataHandler::SaveData(path, &first));
    }
    std::mt19937 rng(20261222);
    int newerSeen = 0;
    for (int round = 0; round < 25; ++round) {
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        // The child never leaves this loop, so it cannot return into the test framework and run
        // the remaining tests a second time.
        if (pid == 0) {
            // Saves of varying size, as fast as it can, until killed.
            for (int i = 0;; ++i) {
                // Sizes run from 2 to 1501: i = 0 gives 2, i = 1 gives 39, and i = 41 wraps to 19.
                GlobalGameData tree = Tree(2 + (i * 37) % 1500);
                GameDataHandler::SaveData(path, &tree);
            }
        }
        ::usleep(5000 + rng() % 60000);
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        // The child has been waited for by now, so nothing writes to the file while it is loaded.
        ASSERT_TRUE(WIFSIGNALED(status));
        auto r = GameDataHandler::LoadData(path);
        ASSERT_EQ(r.status, GameDataHandler::LoadStatus::Loaded) << "round " << round << ": " << r.error;
        if (r.data->data->Count() > 1) ++newerSeen;
        // The loaded tree is complete: its size matches its stamp.
        EXPECT_EQ(static_cast<int64_t>(r.data->data->Count()) * TimeSpan::TicksPerSecond, r.data->lastGameDate.ticks);
        // A kill in the middle of a save can leave a temporary file behind. Clearing it after each
        // round is what lets the folder end with exactly one file.
        GameDataHandler::RemoveStaleTemporaries(path);
    }
    // Without at least one newer tree, every load could have read the first save and the test
    // would prove nothing.
    EXPECT_GT(newerSeen, 0);
    int files = 0;
    for ([[maybe_unused]] auto& p : fs::directory_iterator(folder)) ++files;
    EXPECT_EQ(files, 1);
    fs::remove_all(folder);
}

}  // namespace
