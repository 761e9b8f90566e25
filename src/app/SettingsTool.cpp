/*
 * Runs the two commands of the settings tool and finds the local settings file. RunSettingsTool
 * picks the command by its first word and passes on the whole list, so Check and Dump start
 * reading at index 1. Check applies one document to scratch settings and counts what is wrong with
 * it; Dump builds the merged settings from the local file, the URL and the data folder and prints
 * them. Results for the user go to stdout, command line errors and Dump's notes to stderr.
 */
#include "app/SettingsTool.h"
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <unistd.h>
#include "services/GameSettingsLoader.h"
#include "services/SettingsDocument.h"
#include "upgrades/ProjectGameSettings.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kUsage =
    "usage: coinstack settings check FILE [--complete]\n"
    "       coinstack settings dump [--settings-url URL] [--data-dir DIR] [--local FILE]\n";

int Check(const std::vector<std::string>& args) {
    std::string file;
    bool complete = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--complete") complete = true;
        else if (file.empty() && (args[i].empty() || args[i][0] != '-')) file = args[i];
        else {
            std::fprintf(stderr, "coinstack settings check: unexpected argument '%s'\n%s", args[i].c_str(), kUsage);
            return 2;
        }
    }
    if (file.empty()) {
        std::fprintf(stderr, "coinstack settings check: no FILE given\n%s", kUsage);
        return 2;
    }
    std::ifstream in(file, std::ios::binary);
    std::error_code ec;
    // Opening alone is not enough: on Linux a stream can open a folder, which then fails only when
    // read.
    if (!in || !fs::is_regular_file(file, ec)) {
        std::printf("%s: cannot be read\n", file.c_str());
        return 1;
    }
    // Checked before the file is read into memory. If the size cannot be had, file_size returns
    // the largest possible value, so the file is refused here as well.
    if (fs::file_size(file, ec) > GameSettingsLoader::kMaxDocumentBytes) {
        std::printf("%s: larger than %zu bytes, which no settings document is\n", file.c_str(),
                    GameSettingsLoader::kMaxDocumentBytes);
        return 1;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    ProjectGameSettings scratch;
    SettingsDocument::Json doc;
    std::vector<SettingsProblem> problems;
    std::string error;
    // A failed parse leaves nothing to apply. A successful one may still have put problems in the
    // list, and those of Apply are added to them below.
    if (!SettingsDocument::Parse(ss.str(), scratch, doc, problems, error)) {
        std::printf("%s: not a valid document: %s\n", file.c_str(), error.c_str());
        return 1;
    }
    // Filled only with --complete; otherwise Apply gets null and missing keys do not count as
    // problems.
    std::vector<std::string> missing;
    const auto applied = SettingsDocument::Apply(doc, scratch, complete ? &missing : nullptr);
    problems.insert(problems.end(), applied.begin(), applied.end());
    for (const SettingsProblem& p : problems) std::printf("%s: %s\n", p.path.c_str(), p.message.c_str());
    for (const std::string& path : missing) std::printf("%s: missing key\n", path.c_str());
    // Two problems and one missing key print "3 problems" and return 1.
    const std::size_t count = problems.size() + missing.size();
    if (count == 0) {
        std::printf("%s: no problems\n", file.c_str());
        return 0;
    }
    std::printf("%s: %zu problem%s\n", file.c_str(), count, count == 1 ? "" : "s");
    return 1;
}

// Moves i onto the value, so the caller's loop goes on after it. The next word is taken whatever
// it looks like: "--local --data-dir" makes "--data-dir" the local file.
bool TakeValue(const std::vector<std::string>& args, std::size_t& i, std::string& out) {
    if (i + 1 >= args.size()) {
        std::fprintf(stderr, "coinstack settings dump: %s needs a value\n%s", args[i].c_str(), kUsage);
        return false;
    }
    out = args[++i];
    return true;
}

int Dump(const std::vector<std::string>& args) {
    std::string url;
    std::string dataDir;
    std::string local;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        bool ok = true;
        if (a == "--settings-url") ok = TakeValue(args, i, url);
        else if (a == "--data-dir") ok = TakeValue(args, i, dataDir);
        else if (a == "--local") ok = TakeValue(args, i, local);
        else {
            std::fprintf(stderr, "coinstack settings dump: unexpected argument '%s'\n%s", a.c_str(), kUsage);
            return 2;
        }
        if (!ok) return 2;
    }
    // An explicit --local wins over the search. When both give nothing, the build still runs with
    // an empty path after a note to the user.
    if (local.empty()) local = FindLocalSettingsPath();
    if (local.empty()) std::fprintf(stderr, "coinstack settings dump: no local assets/settings.json found\n");
    GameSettingsLoadReport report;
    ProjectGameSettings settings = ProjectServerInterface::BuildGameSettings(local, url, dataDir, report);
    // Warnings go to stderr and do not change the exit code, so stdout holds only the JSON and can
    // be piped into a file.
    for (const std::string& w : report.warnings) std::fprintf(stderr, "warning: %s\n", w.c_str());
    std::fprintf(stderr, "settings: local %s, over it: %s\n", local.empty() ? "(none)" : local.c_str(),
                 report.remoteSource.c_str());
    std::cout << SettingsDocument::Write(settings).dump(2) << "\n";
    return 0;
}

}  // namespace

std::string FindLocalSettingsPath() {
    // The order is the priority, since the first regular file wins. For a program at /a/b/c/game
    // the search goes from the working folder to /a/b/c, /a/b and /a, and last to the source tree
    // when that path was compiled in.
    std::vector<fs::path> candidates{fs::current_path() / "assets" / "settings.json"};
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    // If the link to the running program cannot be read, its folders are left out and the other
    // candidates still count.
    if (!ec) {
        candidates.push_back(exe.parent_path() / "assets" / "settings.json");
        candidates.push_back(exe.parent_path().parent_path() / "assets" / "settings.json");
        candidates.push_back(exe.parent_path().parent_path().parent_path() / "assets" / "settings.json");
    }
#ifdef COINSTACK_SOURCE_DIR
    candidates.push_back(fs::path(COINSTACK_SOURCE_DIR) / "assets" / "settings.json");
#endif
    for (const fs::path& p : candidates)
        if (fs::is_regular_file(p, ec)) return p.string();
    return {};
}

int RunSettingsTool(const std::vector<std::string>& args) {
    if (args.empty()) {
        std::fprintf(stderr, "coinstack settings: no command given\n%s", kUsage);
        return 2;
    }
    if (args[0] == "check") return Check(args);
    if (args[0] == "dump") return Dump(args);
    if (args[0] == "--help" || args[0] == "-h") {
        std::fputs(kUsage, stdout);
        return 0;
    }
    std::fprintf(stderr, "coinstack settings: unknown command '%s'\n%s", args[0].c_str(), kUsage);
    return 2;
}
