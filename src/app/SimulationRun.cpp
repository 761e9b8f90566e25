/*
 * Plays the game without a window until the requested game time has passed, and watches it from
 * outside. The data folder, settings and platform overrides are set up before the host is built;
 * then each pass of the loop lets the autopilot play one frame and compares the world with what
 * was remembered from the frame before. Purchases, income and dry stretches are found from those
 * differences, not from events. Samples and the minute callback run on game time, so the speed of
 * the machine does not move them.
 */
#include "app/SimulationRun.h"
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include "app/GameRuntime.h"
#include "app/GameScenarioHost.h"
#include "app/HeadlessClock.h"
#include "bootstrap/GameController.h"
#include "platform/FastForward.h"
#include "platform/NetworkReachability.h"
#include "platform/UrlOpener.h"
#include "player/PlayerController.h"
#include "upgrades/IUpgradable.h"
#include "world/Building.h"
#include "world/Chunk.h"

namespace fs = std::filesystem;

namespace {

// Every simulated play starts at the same moment, so two runs of one tuning agree.
constexpr const char* kClock = "2026-03-04T12:00:00";

// Sums the current levels of everything upgradable on active buildings and, when there is one, on
// the player. Buildings not yet bought add nothing.
int UpgradeLevels(GameController& g, PlayerController* p) {
    int n = 0;
    for (const Building* b : g.allBuildings)
        if (b && b->IsActive())
            for (const IUpgradable* u : b->UpgradableComponents())
                if (u) n += u->CurrentLevel();
    if (p)
        for (const IUpgradable* u : p->Upgradables())
            if (u) n += u->CurrentLevel();
    return n;
}

}  // namespace

// The early returns happen before the report is touched, so after a failed start it still holds
// what the caller passed in. A run stopped by the minute callback does fill it.
int SimulationRun::Play(const SimulationOptions& o, SimulationReport& report) {
    const auto wallStart = std::chrono::steady_clock::now();
    std::error_code ec;
    // A fresh start every time: the folder is the run's own.
    fs::remove_all(o.dataDir, ec);
    fs::create_directories(o.dataDir, ec);
    if (ec) {
        std::fprintf(stderr, "coinstack simulate: cannot make the data folder %s: %s\n", o.dataDir.c_str(),
                     ec.message().c_str());
        return 1;
    }
    // The tuning goes where the game keeps its last remote document: laid over the shipped one.
    const fs::path cache = fs::path(o.dataDir) / "settings_cache.json";
    // A settings file takes precedence; the document is used only when no path is given. With
    // neither, no cache file is written.
    if (!o.settingsPath.empty()) {
        fs::copy_file(o.settingsPath, cache, fs::copy_options::overwrite_existing, ec);
        if (ec) {
            std::fprintf(stderr, "coinstack simulate: --settings %s: %s\n", o.settingsPath.c_str(),
                         ec.message().c_str());
            return 1;
        }
    } else if (!o.settingsDocument.is_null()) {
        std::ofstream out(cache);
        out << o.settingsDocument.dump(2);
        if (!out) {
            std::fprintf(stderr, "coinstack simulate: cannot write %s\n", cache.string().c_str());
            return 1;
        }
    }
    GameRuntimeOptions runtime;
    runtime.dataDir = o.dataDir;
    runtime.seed = o.seed;
    if (!GameRuntime::Configure(runtime)) {
        std::fprintf(stderr, "coinstack simulate: the game could keep nothing in %s\n", o.dataDir.c_str());
        return 1;
    }
    // Nobody sits at a simulated play: online, and links only remembered.
    NetworkReachability::SetOverride(true);
    FastForward::SetEnabled(o.fastForward);
    UrlOpener::SetHandler([](const std::string&, std::string&) { return true; });

    // Clears whatever an earlier run left, so one report object can be used again.
    report = SimulationReport{};
    report.hours = o.hours;
    report.policy = o.autopilot.policy;
    report.ads = o.adsText;
    report.seed = o.seed;

    // The game's clock follows the frames played (saves are stamped with it).
    double played = 0;
    // The clock's function refers to the variable declared above, which therefore has to outlive
    // the clock.
    std::string why;
    const HeadlessClock clock(HeadlessClock::Parse(kClock, why), [&played] { return played; });
    int code = 0;
    {
        // The inner scope ends the pilot and the host before the wall time is taken, so their
        // teardown counts as part of the run.
        GameScenarioHost host;
        AutopilotOptions ap = o.autopilot;
        ap.seed = static_cast<std::uint32_t>(o.seed);
        Autopilot pilot(host, ap);
        const double end = o.hours * 3600.0;
        double nextSample = 0;
        int nextMinute = 1;
        // -1 means no wallet has been seen yet; it keeps the starting money from being counted as
        // earned.
        long long lastDollars = -1, earned = 0;
        int lastTier = -1;
        double lastBuyAt = 0;
        std::vector<bool> boughtBefore;
        std::vector<long long> priceBefore;
        int lastUpgrades = 0;
        while (pilot.gameSeconds() < end) {
            pilot.Frame();
            const double t = pilot.gameSeconds();
            played = t;
            const double dt = host.FrameDelta();
            GameController* g = pilot.game();
            // Frames without a game move time forward but record nothing, so the activity seconds
            // can add up to less than the time played.
            if (!g) continue;
            report.activitySeconds[static_cast<int>(pilot.activity())] += dt;
            const long long dollars = pilot.Dollars();
            // Only rises count: a wallet going 100, 150, 120, 130 has earned 50 + 10 = 60. Money
            // gained and spent within one frame is seen only as its net change.
            if (lastDollars >= 0 && dollars > lastDollars) earned += dollars - lastDollars;
            const int tier = g->CurrentBuildingPriority();
            if (lastDollars >= 0 && dollars > lastDollars) report.earnedInTier[tier] += dollars - lastDollars;
            lastDollars = dollars;
            report.secondsInTier[tier] += dt;
            // Keeps the first arrival, even if the tier later drops and comes back.
            if (tier != lastTier && !report.tierAt.count(tier)) report.tierAt[tier] = t;
            lastTier = tier;
            for (std::size_t r = 0; r < g->chunks.size(); ++r)
                // The first room is open from the start.
                if (g->chunks[r] && (r == 0 || g->chunks[r]->IsActive()) && !report.roomAt.count(static_cast<int>(r)))
                    report.roomAt[static_cast<int>(r)] = t;
            // Purchases: a building that became bought this frame.
            boughtBefore.resize(g->allBuildings.size(), false);
            // Buildings are matched with their past by index, so these lists grow along with the
            // game's own list and new slots start as not bought.
            priceBefore.resize(g->allBuildings.size(), 0);
            bool something = false;
            for (std::size_t i = 0; i < g->allBuildings.size(); ++i) {
                const Building* b = g->allBuildings[i];
                const bool bought = b && b->IsActive();
                // Buildings already active in the first two frames belong to the starting world
                // and are not purchases; with a frame of 0.02 s that covers times up to 0.04 s.
                if (bought && !boughtBefore[i] && t > dt * 2) {
                    const Transform* parent = b->transform().parent();
                    report.purchases.push_back(
                        {t, (parent ? parent->gameObject().name + "/" : "") + b->gameObject().name, priceBefore[i]});
                    something = true;
                }
                boughtBefore[i] = bought;
                // The full price: a price being paid shows what is left of it.
                if (b && !bought) priceBefore[i] = std::max<long long>(priceBefore[i], b->CurrentPrice());
            }
            // An upgrade also ends a dry stretch, though it adds no entry to the purchases.
            if (pilot.upgradesBought() != lastUpgrades) {
                lastUpgrades = pilot.upgradesBought();
                something = true;
            }
            if (something) {
                // Purchases at 100 s and 400 s make a stretch of 300 s that began at 100 s. Of
                // equal stretches the earlier one stays.
                if (t - lastBuyAt > report.longestDrySeconds) {
                    report.longestDrySeconds = t - lastBuyAt;
                    report.longestDryFrom = lastBuyAt;
                }
                lastBuyAt = t;
            }
            if (t >= nextSample) {
                // Steps from the planned time, not from the frame's, so lateness does not add up:
                // with 5 s between samples, one taken at 5.01 s is still followed by one due at 10
                // s.
                nextSample += o.sampleSeconds;
                SimulationSample s;
                s.seconds = t;
                s.dollars = dollars;
                s.crypto = pilot.Crypto();
                s.earned = earned;
                s.tier = tier;
                for (std::size_t r = 0; r < g->chunks.size(); ++r)
                    s.rooms += g->chunks[r] && (r == 0 || g->chunks[r]->IsActive()) ? 1 : 0;
                for (const Building* b : g->allBuildings) s.bought += b && b->IsActive() ? 1 : 0;
                s.upgrades = UpgradeLevels(*g, pilot.player());
                s.activity = pilot.activity();
                report.samples.push_back(s);
            }
            if (t >= nextMinute * 60.0) {
                // Minute 1 is reported at the first recorded frame at or after 60 s. Leaving the
                // loop here still runs the closing steps below, so the report covers the time up
                // to the stop.
                if (o.everyMinute && !o.everyMinute(host, pilot, nextMinute)) {
                    code = 1;
                    break;
                }
                ++nextMinute;
            }
        }
        // The stretch still open at the end has no purchase to close it; a last buy at 3000 s in a
        // play of 3600 s counts as 600 s.
        const double t = pilot.gameSeconds();
        if (t - lastBuyAt > report.longestDrySeconds) {
            report.longestDrySeconds = t - lastBuyAt;
            report.longestDryFrom = lastBuyAt;
        }
        report.adsWatched = pilot.adsWatched();
        report.adsDeclined = pilot.adsDeclined();
        report.upgradesBought = pilot.upgradesBought();
    }
    report.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    return code;
}
