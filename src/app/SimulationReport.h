// What a simulated play gives a designer: when each tier and room came, the money over time and
// what the player spent its time on; as a table, a CSV timeline and a summary for a sweep.
#pragma once
#include <array>
#include <map>
#include <string>
#include <vector>
#include <nlohmann/json.hpp>
#include "app/Autopilot.h"

struct SimulationSample {
    double seconds = 0;
    long long dollars = 0;
    long long crypto = 0;
    // Dollars earned since the start (every rise of the wallet).
    long long earned = 0;
    int tier = 0;
    int rooms = 0;
    int bought = 0;
    int upgrades = 0;
    AutopilotActivity activity = AutopilotActivity::Idle;
};

struct SimulationPurchase {
    double seconds = 0;
    std::string name;
    long long price = 0;
};

class SimulationReport {
public:
    double hours = 0;
    std::string policy;
    std::string ads;
    int seed = 0;
    double wallSeconds = 0;
    std::vector<SimulationSample> samples;
    // The first game second at each tier (the world's current priority) and each room open.
    std::map<int, double> tierAt;
    std::map<int, double> roomAt;
    std::vector<SimulationPurchase> purchases;
    std::array<double, kAutopilotActivityCount> activitySeconds{};
    // Dollars earned and seconds spent while at each tier.
    std::map<int, long long> earnedInTier;
    std::map<int, double> secondsInTier;
    int adsWatched = 0, adsDeclined = 0, upgradesBought = 0;
    // The longest stretch without a purchase or an upgrade, and where it began.
    double longestDrySeconds = 0;
    double longestDryFrom = 0;

    std::string Table() const;
    bool WriteCsv(const std::string& path, std::string& error) const;
    nlohmann::json Summary() const;
    // The side-by-side table of a sweep: one column per variant.
    static std::string SweepTable(const std::vector<std::pair<std::string, nlohmann::json>>& variants);
};

std::string FormatGameTime(double seconds);
