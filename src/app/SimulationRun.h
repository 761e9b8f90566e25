// One simulated play: the default world, headless on a fixed clock and seed, played by the
// autopilot for some hours of game time while its progress is recorded.
#pragma once
#include <functional>
#include <string>
#include <nlohmann/json.hpp>
#include "app/Autopilot.h"
#include "app/SimulationReport.h"

class GameScenarioHost;

struct SimulationOptions {
    double hours = 1.0;
    // A settings document laid over the shipped one (as a remote document is); empty = none.
    std::string settingsPath;
    // Or the whole document to play with (key=value overrides of a sweep); null = none.
    nlohmann::json settingsDocument;
    AutopilotOptions autopilot;
    std::string adsText = "always";
    int seed = 1;
    // The data folder of the run (save, log) lies in it; it is emptied first.
    std::string dataDir;
    // Skip what only the eye needs (particles, text meshes, purely visual tweens).
    bool fastForward = true;
    // Called after each game minute; false stops the run (the soak's checks).
    std::function<bool(GameScenarioHost&, Autopilot&, int minute)> everyMinute;
    // Seconds between two timeline samples.
    double sampleSeconds = 5.0;
};

class SimulationRun {
public:
    // 0 the run played its hours, 1 it could not start or a check stopped it (reason printed).
    static int Play(const SimulationOptions& options, SimulationReport& report);
};
