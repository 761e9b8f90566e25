/*
 * Turns one simulated play into text for people and data for tools: an end-of-run table, a CSV
 * timeline and a JSON summary. All of these only read fields that the simulation run has already
 * filled in. The sweep table works from summaries alone, so the key names written by Summary are a
 * contract with SweepTable. Times stay in game seconds until they are printed, and a negative time
 * stands for something that never happened.
 */
#include "app/SimulationReport.h"
#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <fstream>

// Rounds to whole seconds before splitting, so a carry reaches the larger units: 3599.6 becomes
// 3600 and prints as 1h00m00s, not 59m60s. Likewise 3725 gives 1h02m05s and 59.5 gives 1m00s.
std::string FormatGameTime(double s) {
    if (s < 0) return "-";
    const long long t = std::llround(s);
    if (t >= 3600) return fmt::format("{}h{:02}m{:02}s", t / 3600, (t / 60) % 60, t % 60);
    return fmt::format("{}m{:02}s", t / 60, t % 60);
}

// Tiers and rooms come out in ascending number because they are kept in ordered maps.
std::string SimulationReport::Table() const {
    std::string out;
    out += fmt::format("simulated {:g} h of game time (policy {}, ads {}, seed {}) in {:.1f} s\n\n", hours, policy, ads,
                       seed, wallSeconds);
    out += "tier  reached    dollars/min while at it\n";
    for (const auto& [tier, at] : tierAt) {
        // Both lookups fall back to zero, so a tier that was reached but has no time or income
        // recorded still gets its line. The rate is dollars times 60 over seconds: 300 dollars in
        // 120 seconds print as 150.0.
        const double secs = secondsInTier.count(tier) ? secondsInTier.at(tier) : 0.0;
        const long long earned = earnedInTier.count(tier) ? earnedInTier.at(tier) : 0;
        out += fmt::format("{:>4}  {:>9}  {:>10.1f}\n", tier, FormatGameTime(at),
                           secs > 0 ? static_cast<double>(earned) * 60.0 / secs : 0.0);
    }
    out += "\nroom  open at\n";
    for (const auto& [room, at] : roomAt) out += fmt::format("{:>4}  {:>9}\n", room, FormatGameTime(at));
    out += "\npurchases\n";
    for (const SimulationPurchase& p : purchases)
        out += fmt::format("  {:>9}  {:<28} {:>10}\n", FormatGameTime(p.seconds), p.name, p.price);
    // Shares are taken of the recorded activity time, not of the requested hours, so they add up
    // to 100% even when a run stopped early. With nothing recorded each share is 0.
    double total = 0;
    for (double s : activitySeconds) total += s;
    out += "\ntime share\n";
    for (int a = 0; a < kAutopilotActivityCount; ++a)
        out += fmt::format("  {:<11} {:>5.1f}%\n", AutopilotActivityName(static_cast<AutopilotActivity>(a)),
                           total > 0 ? activitySeconds[a] * 100.0 / total : 0.0);
    out +=
        fmt::format("\nupgrades bought {}, videos watched {}, declined {}\n", upgradesBought, adsWatched, adsDeclined);
    out += fmt::format("longest stretch without a purchase: {} from {}\n", FormatGameTime(longestDrySeconds),
                       FormatGameTime(longestDryFrom));
    // back() needs at least one sample; a report without any leaves this line out.
    if (!samples.empty())
        out += fmt::format("at the end: {} dollars, tier {}, {} rooms open\n", samples.back().dollars,
                           samples.back().tier, samples.back().rooms);
    return out;
}

// Replaces an existing file. The error text is set only when the result is false.
bool SimulationReport::WriteCsv(const std::string& path, std::string& error) const {
    std::ofstream out(path, std::ios::trunc);
    if (!out) {
        error = "cannot write " + path;
        return false;
    }
    // The column order here must match the argument order of the row format below.
    out << "seconds,dollars,crypto,earned,tier,rooms,bought,upgrades,activity\n";
    for (const SimulationSample& s : samples)
        out << fmt::format("{:.1f},{},{},{},{},{},{},{},{}\n", s.seconds, s.dollars, s.crypto, s.earned, s.tier,
                           s.rooms, s.bought, s.upgrades, AutopilotActivityName(s.activity));
    // The stream buffers its writes, so a full disk may show only now; testing before the flush
    // could report success for a truncated file.
    out.flush();
    if (!out) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

// Times are left as raw seconds and shares as fractions from 0 to 1, so SweepTable can do its own
// formatting.
nlohmann::json SimulationReport::Summary() const {
    nlohmann::json tiers = nlohmann::json::object();
    // JSON object keys must be strings, so tier and room numbers are written as text and
    // SweepTable parses them back.
    for (const auto& [tier, at] : tierAt) tiers[std::to_string(tier)] = at;
    nlohmann::json rooms = nlohmann::json::object();
    for (const auto& [room, at] : roomAt) rooms[std::to_string(room)] = at;
    nlohmann::json rates = nlohmann::json::object();
    // A tier with no time spent is left out here, while Table prints it with a rate of 0.
    for (const auto& [tier, secs] : secondsInTier)
        if (secs > 0)
            rates[std::to_string(tier)] =
                static_cast<double>(earnedInTier.count(tier) ? earnedInTier.at(tier) : 0) * 60.0 / secs;
    double total = 0;
    for (double s : activitySeconds) total += s;
    nlohmann::json shares = nlohmann::json::object();
    for (int a = 0; a < kAutopilotActivityCount; ++a)
        shares[AutopilotActivityName(static_cast<AutopilotActivity>(a))] = total > 0 ? activitySeconds[a] / total : 0;
    // Without a purchase the value is -1, which FormatGameTime prints as a dash in the sweep.
    const double first = purchases.empty() ? -1.0 : purchases.front().seconds;
    // SweepTable reads several of these with a default, so a key renamed only here would show
    // there as zero or a dash instead of failing.
    return {{"hours", hours},
            {"policy", policy},
            {"ads", ads},
            {"seed", seed},
            {"wallSeconds", wallSeconds},
            {"tierAt", tiers},
            {"roomAt", rooms},
            {"dollarsPerMinute", rates},
            {"shares", shares},
            {"firstPurchase", first},
            {"purchases", purchases.size()},
            {"upgrades", upgradesBought},
            {"adsWatched", adsWatched},
            {"longestDry", longestDrySeconds},
            {"endDollars", samples.empty() ? 0 : samples.back().dollars},
            {"endTier", samples.empty() ? 0 : samples.back().tier},
            {"earned", samples.empty() ? 0 : samples.back().earned}};
}

// Each variant is a name with the JSON from Summary; a value that is not an object marks a run
// that failed. Rows are collected as text first because the column widths depend on all the cells.
std::string SimulationReport::SweepTable(const std::vector<std::pair<std::string, nlohmann::json>>& variants) {
    std::vector<std::pair<std::string, std::vector<std::string>>> rows;
    // Adds one line with a cell for each variant, in the order of the variants. The cell function
    // is called only for objects, so it need not handle failed runs itself.
    auto row = [&](const std::string& label, auto cell) {
        std::vector<std::string> cells;
        for (const auto& [name, s] : variants) cells.push_back(s.is_object() ? cell(s) : std::string("failed"));
        rows.emplace_back(label, cells);
    };
    auto time = [](const nlohmann::json& v) { return v.is_number() ? FormatGameTime(v.get<double>()) : "-"; };
    row("first purchase", [&](const nlohmann::json& s) { return time(s.value("firstPurchase", -1.0)); });
    // The union of tiers and rooms over the variants, so one reached in a single variant still
    // gets a row. Integer keys put tier 2 before tier 10, where the string keys of the JSON sort
    // the other way round.
    std::map<int, bool> tiers, rooms;
    for (const auto& [name, s] : variants) {
        if (!s.is_object()) continue;
        for (const auto& [k, v] : s["tierAt"].items()) tiers[std::stoi(k)] = true;
        for (const auto& [k, v] : s["roomAt"].items()) rooms[std::stoi(k)] = true;
    }
    // The number is captured as a copy under its own name, since a structured binding cannot be
    // captured directly before C++20. A variant that never got there shows a dash.
    for (const auto& [t, _] : tiers)
        row(fmt::format("tier {}", t), [&, t = t](const nlohmann::json& s) {
            const auto& m = s["tierAt"];
            return m.contains(std::to_string(t)) ? time(m[std::to_string(t)]) : std::string("-");
        });
    for (const auto& [r, _] : rooms)
        row(fmt::format("room {}", r), [&, r = r](const nlohmann::json& s) {
            const auto& m = s["roomAt"];
            return m.contains(std::to_string(r)) ? time(m[std::to_string(r)]) : std::string("-");
        });
    row("longest dry stretch", [&](const nlohmann::json& s) { return time(s.value("longestDry", 0.0)); });
    row("purchases", [](const nlohmann::json& s) { return std::to_string(s.value("purchases", 0)); });
    row("upgrades", [](const nlohmann::json& s) { return std::to_string(s.value("upgrades", 0)); });
    // value() returns the type of its default, so 0LL keeps large sums from being narrowed to int.
    row("dollars earned", [](const nlohmann::json& s) { return std::to_string(s.value("earned", 0LL)); });
    // These words must equal the names AutopilotActivityName gives, which are the keys of the
    // shares; one that does not match reads as 0.0%.
    for (const char* a : {"walking", "paying", "exchanging", "collecting", "upgrading", "watching", "idle"})
        row(std::string("share ") + a,
            [a](const nlohmann::json& s) { return fmt::format("{:.1f}%", s["shares"].value(a, 0.0) * 100.0); });

    // Wide enough for the longest fixed label, "longest dry stretch", which has 19 characters.
    std::size_t labelWidth = 20;
    // A column is at least 10 wide and grows to its heading or its longest cell, so a 14-character
    // variant name gives a column of 14.
    std::vector<std::size_t> widths;
    for (const auto& [name, s] : variants) widths.push_back(std::max<std::size_t>(10, name.size()));
    for (const auto& [label, cells] : rows)
        for (std::size_t i = 0; i < cells.size(); ++i) widths[i] = std::max(widths[i], cells[i].size());
    std::string out = fmt::format("{:<{}}", "", labelWidth);
    for (std::size_t i = 0; i < variants.size(); ++i) out += fmt::format("  {:>{}}", variants[i].first, widths[i]);
    out += "\n";
    for (const auto& [label, cells] : rows) {
        out += fmt::format("{:<{}}", label, labelWidth);
        for (std::size_t i = 0; i < cells.size(); ++i) out += fmt::format("  {:>{}}", cells[i], widths[i]);
        out += "\n";
    }
    return out;
}
