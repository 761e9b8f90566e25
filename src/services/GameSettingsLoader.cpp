/*
 * Layers several settings documents onto one section tree, in an order that decides which value
 * wins: built-in text, local file, cache, then the fetched document. Build drives the sequence;
 * file and network texts pass a size limit, are parsed, and are then applied to the tree. Problems
 * with these two kinds of text become warning lines instead of stopping the load. After a fetch
 * that could be applied, the accepted values are merged into the cached ones and written back, so
 * a later run without a connection can start from them.
 */
#include "services/GameSettingsLoader.h"
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <memory>
#include <sstream>
#include "platform/Application.h"
#include "platform/HttpTransport.h"
#include "services/SettingsDocument.h"

namespace fs = std::filesystem;

namespace {

// Fills text only on success. On failure error holds a bare reason without the path, which the
// callers put in front.
bool ReadText(const std::string& path, std::string& text, std::string& error) {
    std::error_code ec;
    // The error_code overloads keep these checks from throwing. A folder, or a path that cannot be
    // queried, counts as missing too.
    if (!fs::is_regular_file(path, ec)) {
        error = "no such file";
        return false;
    }
    // A file of exactly the limit, 1048576 bytes, still passes. file_size returns the largest
    // possible value when it fails, so an unreadable size ends here as well.
    if (fs::file_size(path, ec) > GameSettingsLoader::kMaxDocumentBytes) {
        error = fmt::format("the file is larger than {} bytes", GameSettingsLoader::kMaxDocumentBytes);
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot be opened";
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    text = ss.str();
    return true;
}

// Written beside, then renamed over: a crash mid-write never leaves a torn cache.
bool WriteTextAtomically(const std::string& path, const std::string& text, std::string& error) {
    std::error_code ec;
    // The result is not checked here: without the folder, opening the file below fails and reports
    // it.
    fs::create_directories(fs::path(path).parent_path(), ec);
    const std::string temp = path + ".tmp";
    {
        // The enclosing block closes the stream before the rename, since Windows can refuse to
        // rename a file that is still open.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) {
            error = "cannot be written";
            return false;
        }
        out << text;
        // Flushing brings a write error, such as a full disk, to light while the old cache is
        // still in place.
        if (!out.flush()) {
            error = "cannot be written";
            return false;
        }
    }
    fs::rename(temp, path, ec);
    if (ec) {
        error = ec.message();
        // The message is taken first because remove reuses ec and would overwrite the reason.
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

// Each problem becomes one line: path "a.b" with message "m" under the label "cached settings"
// gives "cached settings: a.b: m; the previous value stays".
void AddProblems(const std::vector<SettingsProblem>& problems, const std::string& label,
                 std::vector<std::string>& warnings) {
    for (const SettingsProblem& p : problems)
        warnings.push_back(fmt::format("{}: {}: {}; the previous value stays", label, p.path, p.message));
}

// Parses text for the settings tree and applies it; false with a reason when it is no document.
// taken, when given, receives the values that were taken.
bool ApplyText(const std::string& text, const std::string& label, ServerObjectBase& settings,
               std::vector<std::string>& warnings, SettingsDocument::Json* taken, std::string& error) {
    SettingsDocument::Json doc;
    std::vector<SettingsProblem> problems;
    if (!SettingsDocument::Parse(text, settings, doc, problems, error)) return false;
    if (!doc.is_object()) {
        error = "the top level is not an object";
        return false;
    }
    const auto applied = SettingsDocument::Apply(doc, settings, nullptr, taken);
    // Parse problems come first, then those from Apply. When parsing fails outright, the collected
    // ones are dropped and error alone tells why.
    problems.insert(problems.end(), applied.begin(), applied.end());
    AddProblems(problems, label, warnings);
    return true;
}

// Common route for the local file and the cache. True means the document was applied, even if
// single values were refused and warned about; false has already been written to warnings.
bool ApplyDocumentFile(const std::string& path, const std::string& label, ServerObjectBase& settings,
                       std::vector<std::string>& warnings, SettingsDocument::Json* taken) {
    std::string text;
    std::string error;
    if (!ReadText(path, text, error)) {
        warnings.push_back(fmt::format("{} {}: {}", label, path, error));
        return false;
    }
    if (!ApplyText(text, label, settings, warnings, taken, error)) {
        warnings.push_back(fmt::format("{} {}: not a valid document: {}", label, path, error));
        return false;
    }
    return true;
}

std::string ToLower(std::string s) {
    // The lambda takes unsigned char because tolower is undefined for negative values, which bytes
    // above 0x7F are where char is signed.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Splits an accepted address into "scheme://host[:port]" and the path with its query.
void SplitUrl(const std::string& url, std::string& origin, std::string& path) {
    // Needs an address that passed IsAcceptedUrl: without "://" find returns npos, and adding 3
    // would wrap around to 2.
    const std::size_t schemeEnd = url.find("://") + 3;
    const std::size_t pathStart = url.find_first_of("/?#", schemeEnd);
    // Only the scheme is lowercased. When no path follows, pathStart is npos and the computed
    // length still reaches past the end, so substr takes the whole rest.
    origin = ToLower(url.substr(0, schemeEnd - 3)) + "://" + url.substr(schemeEnd, pathStart - schemeEnd);
    path = pathStart == std::string::npos ? "/" : url.substr(pathStart);
    // The fragment is cut before the slash is added: "?a=1#top" after the host becomes "?a=1" and
    // then "/?a=1", while "#top" becomes empty and then "/".
    if (const std::size_t hash = path.find('#'); hash != std::string::npos) path.erase(hash);
    if (path.empty() || path[0] != '/') path = "/" + path;
}

}  // namespace

// Checks scheme, host and characters in that order. The first failure sets error; on success error
// is left as it was.
bool GameSettingsLoader::IsAcceptedUrl(const std::string& url, std::string& error) {
    const std::size_t schemeEnd = url.find("://");
    if (schemeEnd == std::string::npos) {
        error = "not an http or https address";
        return false;
    }
    const std::string scheme = ToLower(url.substr(0, schemeEnd));
    if (scheme != "http" && scheme != "https") {
        error = fmt::format("scheme \"{}\" is not accepted (only http and https)", scheme);
        return false;
    }
    const std::size_t hostStart = schemeEnd + 3;
    const std::size_t hostEnd = url.find_first_of("/?#", hostStart);
    const std::string host =
        url.substr(hostStart, hostEnd == std::string::npos ? std::string::npos : hostEnd - hostStart);
    if (host.empty()) {
        error = "the address has no host";
        return false;
    }
    // Only the host part is searched, so an at sign later in the path or query passes.
    if (host.find('@') != std::string::npos) {
        error = "user names in the address are not accepted";
        return false;
    }
    // Covers the whole address, path and query included. The unsigned comparison lets UTF-8 bytes
    // from 0x80 up pass even where char is signed.
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) {
            error = "the address contains blanks or control characters";
            return false;
        }
    return true;
}

// The check has to come first, because SplitUrl relies on the "://" it guarantees.
bool GameSettingsLoader::Fetch(const std::string& url, std::string& body, std::string& error) {
    if (!IsAcceptedUrl(url, error)) return false;
    std::string origin;
    std::string path;
    SplitUrl(url, origin, path);
    return HttpTransport::Get(origin, path, kFetchTimeoutSeconds, kMaxDocumentBytes, body, error);
}

std::string GameSettingsLoader::DefaultDataDir() { return Application::persistentDataPath(); }

bool GameSettingsLoader::ApplyFile(const std::string& path, const std::string& label, ServerObjectBase& settings,
                                   std::vector<std::string>& warnings) {
    return ApplyDocumentFile(path, label, settings, warnings, nullptr);
}

// All layers write to the same tree, so their order must stay as it is. A layer that cannot be
// used is skipped and the next one still runs.
void GameSettingsLoader::Build(ServerObjectBase& settings, const std::string& builtInDocument,
                               const std::string& localPath, const std::string& urlOption,
                               const std::string& dataDirOption, GameSettingsLoadReport& report) {
    // The built-in values first: whatever the local file lacks or gets wrong stays playable.
    SettingsDocument::Json builtIn;
    std::string parseError;
    if (SettingsDocument::Parse(builtInDocument, builtIn, parseError)) SettingsDocument::Apply(builtIn, settings);
    if (localPath.empty()) report.warnings.push_back("local settings: no file given; the built-in values are used");
    else ApplyFile(localPath, "local settings", settings, report.warnings);

    const std::string dataDir = dataDirOption.empty() ? DefaultDataDir() : dataDirOption;
    const std::string cachePath = (fs::path(dataDir) / kCacheFileName).string();

    // The cache holds the last good value of every key a server sent. It goes over the local
    // values and the newest document over it, so a key the newest gets wrong keeps the value
    // of the one before rather than falling back to the local one.
    SettingsDocument::Json lastGood = SettingsDocument::Json::object();
    bool cacheApplied = false;
    {
        // Having no cache is normal before the first successful fetch, so existence is tested
        // here; ApplyDocumentFile would add a warning for a missing file.
        std::error_code ec;
        if (fs::exists(cachePath, ec))
            cacheApplied = ApplyDocumentFile(cachePath, "cached settings", settings, report.warnings, &lastGood);
    }

    std::string url = urlOption;
    // An address passed in wins, and the services file is not even opened then. If the file or its
    // settingsUrl key is absent, url stays empty without a warning and no fetch is made.
    if (url.empty()) {
        const std::string servicesPath = (fs::path(dataDir) / kServicesFileName).string();
        std::string text;
        std::string error;
        std::error_code ec;
        if (fs::exists(servicesPath, ec)) {
            SettingsDocument::Json services;
            if (!ReadText(servicesPath, text, error))
                report.warnings.push_back(fmt::format("services configuration {}: {}", servicesPath, error));
            else if (!SettingsDocument::Parse(text, services, error))
                report.warnings.push_back(
                    fmt::format("services configuration {}: not a valid document: {}", servicesPath, error));
            else if (services.is_object() && services.contains("settingsUrl")) {
                if (services["settingsUrl"].is_string()) url = services["settingsUrl"].get<std::string>();
                else
                    report.warnings.push_back(
                        fmt::format("services configuration {}: settingsUrl: wrong type: expected a string",
                                    servicesPath));
            }
        }
    }
    // Recorded before the fetch, so the report names the address even when the request fails.
    report.url = url;

    bool remoteApplied = false;
    if (!url.empty()) {
        std::string body;
        std::string error;
        SettingsDocument::Json taken;
        if (!Fetch(url, body, error)) {
            report.warnings.push_back(fmt::format("remote settings {}: {}", url, error));
        } else if (!ApplyText(body, "remote settings", settings, report.warnings, &taken, error)) {
            report.warnings.push_back(fmt::format("remote settings {}: not a valid document: {}", url, error));
        } else {
            // The values are already in the tree at this point, so a failed cache write below adds
            // a warning but the source remains "remote".
            report.remoteSource = "remote";
            remoteApplied = true;
            // Only accepted values are merged: with a=1 and b=2 cached, a document with a=3 and a
            // refused b leaves a=3 and b=2 in the file.
            SettingsDocument::Merge(lastGood, taken);
            if (!WriteTextAtomically(cachePath, lastGood.dump(2) + "\n", error))
                report.warnings.push_back(fmt::format("settings cache {}: {}", cachePath, error));
        }
    }
    // With a remote document applied, the cached values below it go unreported; with neither, the
    // source stays "none".
    if (!remoteApplied && cacheApplied) report.remoteSource = "cache";
}
