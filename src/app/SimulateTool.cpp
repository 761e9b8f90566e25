/*
 * Plays the game without a screen for a number of game hours and writes the timeline, chart and
 * summary. RunSimulateTool checks the options before it makes the output folder, then either plays
 * one run in this process or, with --sweep, starts this same program once per variant. A sweep
 * first writes or locates a settings document for each variant, then keeps up to --jobs children
 * running, and last reads their summary.json files into one table. Lists indexed by variant tie
 * these stages together, so the order of the variants must not change between them.
 */
#include "app/SimulateTool.h"
#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <map>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include "app/Autopilot.h"
#include "app/GameScenarioHost.h"
#include "app/InvariantCheck.h"
#include "app/SettingsTool.h"
#include "app/SimulationReport.h"
#include "app/SimulationRun.h"
#include "app/TimelineChart.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr double kMaxHours = 1000.0;

// The parser runs with exceptions off and marks bad input as discarded. A valid list or single
// value is refused too, because the callers merge documents and look up keys in them.
std::optional<nlohmann::json> ReadJson(const fs::path& path, std::string& why) {
    std::ifstream in(path);
    if (!in) {
        why = fmt::format("cannot read '{}'", path.string());
        return std::nullopt;
    }
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        why = fmt::format("'{}' is not a JSON object", path.string());
        return std::nullopt;
    }
    return j;
}

// "always" 1, "never" 0, or a share from 0 to 1.
std::optional<double> ParseAds(const std::string& text) {
    if (text == "always") return 1.0;
    if (text == "never") return 0.0;
    double v = 0;
    const char* end = text.data() + text.size();
    const auto [p, ec] = std::from_chars(text.data(), end, v);
    // The whole text has to be a number, so "0.5x" fails on p != end. The range is tested as a
    // negated "inside", which also refuses NaN, for which both comparisons are false.
    if (ec != std::errc() || p != end || !(v >= 0.0 && v <= 1.0)) return std::nullopt;
    return v;
}

// Holds either a settings path or overrides, not both: ReadSweep decides by whether the text after
// the name contains '='.
struct Variant {
    std::string name;
    std::string settingsPath;
    std::vector<std::string> overrides;
};

std::string Trim(const std::string& s) {
    const auto a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return {};
    return s.substr(a, s.find_last_not_of(" \t\r") - a + 1);
}

// One variant a line: "NAME: settings.json", "NAME: key=value key=value", or the same without
// a name (the line names itself). Blank lines and lines starting with # are skipped.
std::optional<std::vector<Variant>> ReadSweep(const fs::path& path, std::string& why) {
    std::ifstream in(path);
    if (!in) {
        why = fmt::format("cannot read '{}'", path.string());
        return std::nullopt;
    }
    std::vector<Variant> out;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        line = Trim(line);
        if (line.empty() || line[0] == '#') continue;
        Variant v;
        // A name ends at the first colon followed by a blank, provided no '=' comes before it.
        // "fast: speed=2" gives the name "fast" and the body "speed=2"; "speed=2" alone is both
        // name and body. Without any '=' the find returns npos, which is larger than the colon's
        // position, so "slow: slow.json" is split as well.
        const auto colon = line.find(": ");
        std::string body = line;
        if (colon != std::string::npos && line.find('=') > colon) {
            v.name = Trim(line.substr(0, colon));
            body = Trim(line.substr(colon + 2));
        }
        if (v.name.empty()) v.name = body;
        if (body.find('=') == std::string::npos) {
            fs::path doc = body;
            // Relative paths count from the sweep file's folder, so a sweep works from any working
            // folder.
            if (doc.is_relative()) doc = path.parent_path() / doc;
            if (!fs::exists(doc)) {
                why = fmt::format("{}:{}: no settings document '{}'", path.string(), number, doc.string());
                return std::nullopt;
            }
            v.settingsPath = doc.string();
        } else {
            // Words are split at blanks, so an override's value cannot contain one.
            std::istringstream words(body);
            std::string w;
            while (words >> w) {
                if (w.find('=') == std::string::npos) {
                    why = fmt::format("{}:{}: '{}' is not key=value", path.string(), number, w);
                    return std::nullopt;
                }
                v.overrides.push_back(w);
            }
        }
        // The name is how a variant is told apart in messages and in the final table, so a
        // repeated one is refused with its line number.
        for (const Variant& other : out)
            if (other.name == v.name) {
                why = fmt::format("{}:{}: a second variant named '{}'", path.string(), number, v.name);
                return std::nullopt;
            }
        out.push_back(v);
    }
    if (out.empty()) {
        why = fmt::format("'{}' lists no variant", path.string());
        return std::nullopt;
    }
    return out;
}

// A variant's folder name: its name with only the safe characters.
std::string FolderName(const std::string& name, std::size_t index) {
    std::string s;
    // The cast is needed because isalnum is undefined for negative char values, which bytes
    // outside ASCII can have.
    for (char c : name) s += std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' ? c : '_';
    if (s.size() > 40) s.resize(40);
    // The index keeps folders apart when cleaned or shortened names coincide: "a b" and "a_b" as
    // the first two variants become "01-a_b" and "02-a_b". The sweep calls this again at each
    // stage and relies on getting the same folder for the same index.
    return fmt::format("{:02}-{}", index + 1, s);
}

int WriteOutputs(const SimulationReport& report, const fs::path& out, bool print) {
    std::string error;
    // A failed timeline or chart is reported and turns the result into 1, but the remaining files
    // are still written.
    int code = 0;
    if (!report.WriteCsv((out / "timeline.csv").string(), error)) {
        std::fprintf(stderr, "coinstack simulate: %s\n", error.c_str());
        code = 1;
    }
    if (!TimelineChart::Write(report, (out / "chart.png").string(), error)) {
        std::fprintf(stderr, "coinstack simulate: %s\n", error.c_str());
        code = 1;
    }
    std::ofstream summary(out / "summary.json");
    summary << report.Summary().dump(2) << "\n";
    const std::string table = report.Table();
    std::ofstream(out / "report.txt") << table;
    if (print) std::fputs(table.c_str(), stdout);
    if (print) std::printf("\nwrote %s/timeline.csv, chart.png, summary.json\n", out.string().c_str());
    return code;
}

}  // namespace

// Changes one existing value, addressed by a dotted path such as "list.0.price=3": key "list",
// element 0, key "price". Keys are not created. The document is written only after the last check,
// so a false return leaves it as it was.
bool ApplySettingsOverride(nlohmann::json& document, const std::string& assignment, std::string& why) {
    const auto eq = assignment.find('=');
    if (eq == std::string::npos || eq == 0) {
        why = fmt::format("'{}' is not key=value", assignment);
        return false;
    }
    const std::string key = assignment.substr(0, eq);
    const std::string text = assignment.substr(eq + 1);
    nlohmann::json* at = &document;
    std::size_t from = 0;
    while (true) {
        const auto dot = key.find('.', from);
        const std::string part = key.substr(from, dot == std::string::npos ? std::string::npos : dot - from);
        // An exact key is preferred; the comparison without blanks runs only when that fails.
        if (at->is_object()) {
            auto it = at->find(part);
            // Some keys of the document carry blanks at their ends.
            if (it == at->end())
                for (auto i = at->begin(); i != at->end(); ++i)
                    if (Trim(i.key()) == part) it = i;
            if (it == at->end()) {
                why = fmt::format("the settings have no '{}' (at '{}')", key, part);
                return false;
            }
            at = &*it;
        } else if (at->is_array()) {
            // Parsed as unsigned and to the last character, so "-1" and "1a" are refused, as is an
            // index equal to the list's size.
            std::size_t index = 0;
            const auto [p, ec] = std::from_chars(part.data(), part.data() + part.size(), index);
            if (ec != std::errc() || p != part.data() + part.size() || index >= at->size()) {
                why = fmt::format("the settings have no '{}' ('{}' is not an index of a list of {})", key, part,
                                  at->size());
                return false;
            }
            at = &(*at)[index];
        } else {
            why = fmt::format("the settings have no '{}' ('{}' is inside a value)", key, part);
            return false;
        }
        if (dot == std::string::npos) break;
        from = dot + 1;
    }
    // The text is read as JSON first: 3 becomes a number and true a boolean. What is not JSON,
    // such as fast, is taken as a plain string. To put the string 5 in a text field it has to be
    // written with its quotes, as "5".
    nlohmann::json value = nlohmann::json::parse(text, nullptr, false);
    if (value.is_discarded()) value = text;
    // The new value must be of the same kind as the old one, and a list or object cannot be
    // replaced as a whole. Whole and fractional numbers count as one kind, so 2 may become 2.5.
    if (at->is_number() != value.is_number() || at->is_boolean() != value.is_boolean() ||
        at->is_string() != value.is_string() || at->is_structured()) {
        why = fmt::format("'{}' holds {}, not '{}'", key, at->dump(), text);
        return false;
    }
    *at = value;
    return true;
}

int RunSimulateTool(const std::vector<std::string>& args) {
    CLI::App app{"Plays the game headless with the autopilot and reports its pacing", "coinstack simulate"};
    double hours = 0;
    std::string settings, policy = "greedy", ads = "always", out = "simulation", sweep;
    int seed = 1;
    // hardware_concurrency may return 0 when the number of cores is unknown.
    unsigned jobs = std::max(1u, std::thread::hardware_concurrency());
    bool noFastForward = false, quiet = false, soak = false;
    app.add_option("--hours", hours, "Hours of game time to play")->required();
    app.add_option("--settings", settings, "A settings document laid over the shipped one");
    app.add_option("--policy", policy,
                   "How the autopilot plays: " + fmt::format("{}", fmt::join(Autopilot::PolicyNames(), ", ")));
    app.add_option("--ads", ads, "Which video offers it takes: always, never or a share from 0 to 1");
    app.add_option("--seed", seed, "Seed of the game's random numbers");
    app.add_option("--out", out, "Folder for timeline.csv, chart.png, summary.json and the run's data");
    app.add_option("--sweep", sweep, "A file of tuning variants to play side by side");
    app.add_option("--jobs", jobs, "Variants played at once by --sweep (default: every core)");
    app.add_flag("--no-fast-forward", noFastForward, "Also run what only the eye needs");
    app.add_flag("--quiet", quiet, "Print nothing but errors");
    app.add_flag("--soak", soak,
                 "Check the game's invariants every game minute (stops at the first broken one) and print the "
                 "memory in use every game hour");
    // CLI11 takes a vector of arguments in reverse order, as it consumes them from the back.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::CallForHelp& e) {
        // Prints the help text and returns the code for success.
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "coinstack simulate: %s\nRun 'coinstack simulate --help' for the options.\n", e.what());
        return 2;
    }
    // Written as a negated range so that NaN is refused too.
    if (!(hours > 0.0 && hours <= kMaxHours)) {
        std::fprintf(stderr, "coinstack simulate: --hours %g is out of range; give more than 0 and at most %g\n", hours,
                     kMaxHours);
        return 2;
    }
    if (!Autopilot::IsPolicy(policy)) {
        std::fprintf(stderr, "coinstack simulate: --policy '%s' is not a policy; give one of: %s\n", policy.c_str(),
                     fmt::format("{}", fmt::join(Autopilot::PolicyNames(), ", ")).c_str());
        return 2;
    }
    const auto share = ParseAds(ads);
    if (!share) {
        std::fprintf(stderr, "coinstack simulate: --ads '%s': give always, never or a share from 0 to 1 (0.5)\n",
                     ads.c_str());
        return 2;
    }
    // With 0 the sweep loop could neither start a child nor wait for one, and would spin forever.
    if (jobs < 1) {
        std::fprintf(stderr, "coinstack simulate: --jobs must be at least 1\n");
        return 2;
    }
    std::string why;
    // Read only to check it, so that a bad document is reported before any folder is made.
    if (!settings.empty() && !ReadJson(settings, why)) {
        std::fprintf(stderr, "coinstack simulate: --settings: %s\n", why.c_str());
        return 2;
    }
    std::error_code ec;
    fs::create_directories(out, ec);
    if (ec || !fs::is_directory(out)) {
        std::fprintf(stderr, "coinstack simulate: --out %s: cannot make the folder\n", out.c_str());
        return 2;
    }

    if (sweep.empty()) {
        SimulationOptions o;
        o.hours = hours;
        o.settingsPath = settings;
        o.autopilot.policy = policy;
        o.autopilot.adShare = *share;
        o.adsText = ads;
        o.seed = seed;
        o.dataDir = (fs::path(out) / "data").string();
        o.fastForward = !noFastForward;
        // The hook below captures check and firstKb by reference, so both have to outlive the Play
        // call.
        InvariantCheck check;
        long long firstKb = 0;
        if (soak)
            o.everyMinute = [&check, &firstKb](GameScenarioHost& host, Autopilot& pilot, int minute) {
                const std::vector<std::string> problems = check.Check(host.scene(), pilot.gameSeconds());
                for (const std::string& p : problems) std::fprintf(stderr, "soak: %s\n", p.c_str());
                // Memory is printed after the first minute, which sets the baseline, and then at
                // each full hour. Minute 120 prints as hour 2.00 with the growth since minute 1.
                if (minute % 60 == 0 || minute == 1) {
                    const long long kb = InvariantCheck::ResidentKilobytes();
                    if (minute == 1) firstKb = kb;
                    std::printf(
                        "soak: hour %.2f: resident %lld kB (%+lld kB since the first minute), %d checks "
                        "passed\n",
                        minute / 60.0, kb, kb - firstKb, minute);
                    std::fflush(stdout);
                }
                // False tells the run to stop, so it goes no further than the first minute with a
                // problem.
                return problems.empty();
            };
        SimulationReport report;
        const int code = SimulationRun::Play(o, report);
        if (code != 0) {
            if (soak) std::fprintf(stderr, "soak: stopped at a broken invariant\n");
            return code;
        }
        return WriteOutputs(report, out, !quiet);
    }

    // A sweep: each variant in a process of its own (the settings are the process's), on every core.
    const auto variants = ReadSweep(sweep, why);
    if (!variants) {
        std::fprintf(stderr, "coinstack simulate: --sweep: %s\n", why.c_str());
        return 2;
    }
    const std::string local = FindLocalSettingsPath();
    // Without a local file the base is an empty object, and an override then finds its key only if
    // --settings brings it in.
    auto base = local.empty() ? std::optional<nlohmann::json>(nlohmann::json::object()) : ReadJson(local, why);
    if (!base) {
        std::fprintf(stderr, "coinstack simulate: the shipped settings: %s\n", why.c_str());
        return 1;
    }
    // Objects merge key by key, lists and plain values are replaced, and a null removes its key.
    if (!settings.empty()) base->merge_patch(*ReadJson(settings, why));
    std::vector<std::string> docs;
    for (std::size_t i = 0; i < variants->size(); ++i) {
        const Variant& v = (*variants)[i];
        const fs::path dir = fs::path(out) / FolderName(v.name, i);
        fs::create_directories(dir, ec);
        // A variant with its own document hands that file to the child as it is; the merged base
        // serves only variants made of overrides.
        if (!v.settingsPath.empty()) {
            docs.push_back(v.settingsPath);
            continue;
        }
        // Each variant changes a copy of the base, so its overrides do not reach the next one.
        // Within a variant they apply in order, and the last one for a key wins.
        nlohmann::json doc = *base;
        for (const std::string& o : v.overrides)
            if (!ApplySettingsOverride(doc, o, why)) {
                std::fprintf(stderr, "coinstack simulate: --sweep variant '%s': %s\n", v.name.c_str(), why.c_str());
                return 2;
            }
        const fs::path file = dir / "settings.json";
        std::ofstream(file) << doc.dump(2) << "\n";
        docs.push_back(file.string());
    }
    std::error_code exeError;
    // The link names the running program itself, so the children are the same build whatever the
    // working folder or PATH.
    const std::string self = fs::read_symlink("/proc/self/exe", exeError).string();
    if (exeError) {
        std::fprintf(stderr, "coinstack simulate: cannot find its own program to start the variants\n");
        return 1;
    }
    std::map<pid_t, std::size_t> running;
    // -1 stands for a variant with no result yet; one that still has it at the end counts as
    // failed.
    std::vector<int> codes(variants->size(), -1);
    std::size_t next = 0;
    if (!quiet)
        std::printf("playing %zu variants, %u at a time, %g h each\n", variants->size(),
                    std::min<unsigned>(jobs, variants->size()), hours);
    // Free places are filled first, then one child is awaited. With five variants and two jobs, 0
    // and 1 start together, and each finish makes room for the next until none is waiting or
    // running.
    while (next < variants->size() || !running.empty()) {
        while (next < variants->size() && running.size() < jobs) {
            const fs::path dir = fs::path(out) / FolderName((*variants)[next].name, next);
            std::vector<std::string> a{self,         "simulate",   "--hours",  fmt::format("{}", hours),
                                       "--settings", docs[next],   "--policy", policy,
                                       "--ads",      ads,          "--seed",   std::to_string(seed),
                                       "--out",      dir.string(), "--quiet"};
            if (noFastForward) a.push_back("--no-fast-forward");
            // argv points into the strings of a, so a must not grow from here on; that is why the
            // optional flag is added before. The list has to end with a null pointer.
            std::vector<char*> argv;
            for (std::string& s : a) argv.push_back(s.data());
            argv.push_back(nullptr);
            posix_spawn_file_actions_t files;
            posix_spawn_file_actions_init(&files);
            const std::string log = (dir / "output.txt").string();
            // Output and errors share one log. Opening it for descriptor 1 clears what an earlier
            // run left, and descriptor 2 appends so that it does not clear it again.
            posix_spawn_file_actions_addopen(&files, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            posix_spawn_file_actions_addopen(&files, 2, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
            pid_t pid = 0;
            const int e = posix_spawn(&pid, self.c_str(), &files, nullptr, argv.data(), environ);
            posix_spawn_file_actions_destroy(&files);
            // posix_spawn returns the error number itself. A variant that cannot start is marked
            // failed and the others still get their turn.
            if (e != 0) {
                std::fprintf(stderr, "coinstack simulate: cannot start variant '%s': %s\n",
                             (*variants)[next].name.c_str(), std::strerror(e));
                codes[next] = 1;
            } else {
                running[pid] = next;
            }
            ++next;
        }
        // If none of the starts succeeded there is no child to wait for; the outer condition
        // decides whether more are left.
        if (running.empty()) continue;
        int status = 0;
        const pid_t done = waitpid(-1, &status, 0);
        if (done <= 0) break;
        auto it = running.find(done);
        if (it == running.end()) continue;
        // A child ended by a signal has no exit code of its own and counts as 1.
        codes[it->second] = WIFEXITED(status) ? WEXITSTATUS(status) : 1;
        if (!quiet)
            std::printf("  %s: %s\n", (*variants)[it->second].name.c_str(),
                        codes[it->second] == 0 ? "done" : "failed (see its output.txt)");
        running.erase(it);
    }
    std::vector<std::pair<std::string, nlohmann::json>> table;
    int code = 0;
    for (std::size_t i = 0; i < variants->size(); ++i) {
        const fs::path dir = fs::path(out) / FolderName((*variants)[i].name, i);
        std::optional<nlohmann::json> s;
        // Read only after a success, so a summary left in the folder by an earlier run is not
        // taken for this one. A failed or unreadable variant keeps its row with a null entry and
        // makes the whole sweep return 1.
        if (codes[i] == 0) s = ReadJson(dir / "summary.json", why);
        if (!s) code = 1;
        table.emplace_back((*variants)[i].name, s ? *s : nlohmann::json());
    }
    const std::string text = SimulationReport::SweepTable(table);
    std::ofstream(fs::path(out) / "sweep.txt") << text;
    std::fputs(text.c_str(), stdout);
    return code;
}
