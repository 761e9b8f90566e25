// Start-up cost of rich saves: the game started on a save, run to its first frames and quit, as a
// process of its own (wall time and peak resident memory). Every run must keep the amounts exact.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <thread>
#include <vector>
#include "bootstrap/SaveRecords.h"
#include "persistence/GameDataFormat.h"
#include "persistence/GameDataHandler.h"
#include "player/PlayerData.h"
#include "production/StorageData.h"
#include "upgrades/ObjectData.h"

namespace {

constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kDollar = 0;   // the dollar's number in the resource table
constexpr int kBitcoin = 1;  // the first crypto kind
constexpr double kTimeLimitSeconds = 60.0;
// The load happens in the second frame and the carried stack is built in the third.
const char* const kFrames = "4";
const char* const kClock = "2026-03-04T12:00:00";

struct Run {
    bool finished = false;
    double seconds = 0;
    double peakMb = 0;
};

// Runs the game on the save in `dir`; a run past the time limit is stopped and reported.
Run Start(const std::string& dir) {
    std::fflush(stdout);
    const auto t0 = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        std::freopen("/dev/null", "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        execl(COINSTACK_BINARY, COINSTACK_BINARY, "--headless", "--frames", kFrames, "--data-dir", dir.c_str(),
              "--clock", kClock, static_cast<char*>(nullptr));
        _exit(127);
    }
    Run r;
    int status = 0;
    rusage usage{};
    for (;;) {
        const pid_t done = wait4(pid, &status, WNOHANG, &usage);
        r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (done == pid) break;
        if (r.seconds > kTimeLimitSeconds) {
            kill(pid, SIGKILL);
            wait4(pid, &status, 0, &usage);
            r.peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
            return r;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    r.finished = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    r.peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
    return r;
}

void EachRecord(const DataDictionary& d, const std::function<void(SaveRecord&)>& visit) {
    for (const auto& [key, value] : d.Entries()) {
        if (!value) continue;
        if (auto child = std::dynamic_pointer_cast<DataDictionary>(value)) EachRecord(*child, visit);
        else visit(*value);
    }
}

// A rich save built from a fresh one: the wallet, every level and every storage as given,
// saved thirty years before the clock so offline production fills whatever has room.
std::string Rich(const GlobalGameData& fresh, int dollars, int level, int stored) {
    auto copy = GameDataFormat::Deserialize(GameDataFormat::Serialize(fresh));
    EachRecord(*copy.data->data, [&](SaveRecord& r) {
        auto* object = dynamic_cast<ObjectData*>(&r);
        if (!object) return;
        if (level >= 0) object->level = level;
        if (auto* player = dynamic_cast<PlayerData*>(object)) {
            player->resourceCounts = {{kDollar, dollars}, {kBitcoin, 0}};
        } else if (auto* storage = dynamic_cast<StorageData*>(object); storage && stored > 0) {
            storage->resourceCounts = {{kBitcoin, stored}};
        }
    });
    GlobalGameData old(DateTime::FromParts(1996, 3, 4, 12, 0, 0, 0, DateTimeKind::Local), copy.data->data);
    return GameDataFormat::Serialize(old);
}

int SavedDollars(const std::string& path) {
    auto loaded = GameDataHandler::LoadData(path);
    if (loaded.status != GameDataHandler::LoadStatus::Loaded) return -1;
    int dollars = -1;
    EachRecord(*loaded.data->data, [&](SaveRecord& r) {
        if (auto* player = dynamic_cast<PlayerData*>(&r))
            for (const ResourceData& d : player->resourceCounts)
                if (d.numberResource == kDollar) dollars = d.countResource;
    });
    return dollars;
}

struct Case {
    const char* name;
    int dollars;
    int level;  // -1: as saved by a fresh game
    int stored;
};

}  // namespace

// --saves DIR also writes each case's save file there (case1.dat, ...), to inspect or play.
int main(int argc, char** argv) {
    RegisterSaveRecords();
    const std::string savesDir = argc == 3 && std::string(argv[1]) == "--saves" ? argv[2] : std::string();
    char pattern[] = "/tmp/coinstack-startup-XXXXXX";
    if (!mkdtemp(pattern)) return 1;
    const std::string dir = pattern;
    const std::string save = dir + "/GameData.dat";

    const Run fresh = Start(dir);
    auto base = GameDataHandler::LoadData(save);
    if (!fresh.finished || base.status != GameDataHandler::LoadStatus::Loaded) {
        std::fprintf(stderr, "startup bench: a fresh game did not start and save\n");
        return 1;
    }
    const std::vector<Case> cases{
        {"1,000,000 dollars", 1'000'000, -1, 0},
        {"10,000,000 dollars", 10'000'000, -1, 0},
        {"2,147,483,647 dollars", kMax, -1, 0},
        {"levels 2,147,483,647", 0, kMax, 0},
        {"storages 2,147,483,647", 0, kMax, kMax},
        {"rich: 10,000,000 dollars, max levels, full storages", 10'000'000, kMax, kMax},
    };
    std::printf("%-52s %9s %9s\n", "save", "seconds", "peak MB");
    std::printf("%-52s %9.3f %9.1f\n", "none (first start)", fresh.seconds, fresh.peakMb);
    const int runs = 3;
    Run rich;
    bool allKept = true;
    for (std::size_t n = 0; n < cases.size(); ++n) {
        const Case& c = cases[n];
        const std::string bytes = Rich(*base.data, c.dollars, c.level, c.stored);
        if (!savesDir.empty())
            GameDataHandler::WriteFileAtomically(savesDir + "/case" + std::to_string(n + 1) + ".dat", bytes);
        std::vector<Run> measured;
        bool kept = true;
        for (int i = 0; i < runs; ++i) {
            std::string error;
            if (!GameDataHandler::WriteFileAtomically(save, bytes, &error)) {
                std::fprintf(stderr, "startup bench: %s\n", error.c_str());
                return 1;
            }
            measured.push_back(Start(dir));
            if (!measured.back().finished) break;
            // Nothing earned may go: the save written at exit holds the wallet exactly.
            kept = kept && SavedDollars(save) == c.dollars;
        }
        std::sort(measured.begin(), measured.end(), [](const Run& a, const Run& b) { return a.seconds < b.seconds; });
        const Run& median = measured[measured.size() / 2];
        double peak = 0;
        for (const Run& m : measured) peak = std::max(peak, m.peakMb);
        if (!measured.back().finished)
            std::printf("%-52s %9s %9.1f  did not finish within %.0f s\n", c.name, "-", peak, kTimeLimitSeconds);
        else std::printf("%-52s %9.3f %9.1f%s\n", c.name, median.seconds, peak, kept ? "" : "  AMOUNT LOST");
        allKept = allKept && kept && measured.back().finished;
        rich = median;
        rich.peakMb = peak;
        rich.finished = measured.back().finished;
    }
    std::filesystem::remove_all(dir);
    std::printf(
        "startup: rich_save_s=%.3f rich_save_peak_mb=%.1f first_start_s=%.3f amounts_kept=%s "
        "(median of %d runs of %s frames, target 0.2 s and 100 MB)\n",
        rich.finished ? rich.seconds : -1.0, rich.peakMb, fresh.seconds, allKept ? "yes" : "no", runs, kFrames);
    return allKept ? 0 : 1;
}
