// Builds the settings the game plays with: local values, then the remote document (or its cache).
// It works on any section tree; the game's own tree and its built-in values come from above.
#pragma once
#include <string>
#include <vector>
#include "services/ServerObjectBase.h"

struct GameSettingsLoadReport {
    // One line per problem, naming the file or address and, for values, the key path.
    std::vector<std::string> warnings;
    // Where the values over the local ones came from: "remote", "cache" or "none".
    std::string remoteSource = "none";
    // The address asked, empty when none was configured.
    std::string url;
};

class GameSettingsLoader {
public:
    static constexpr const char* kCacheFileName = "settings_cache.json";
    static constexpr const char* kServicesFileName = "services.json";
    // The whole fetch (connect, send, receive) is abandoned after this many seconds.
    static constexpr double kFetchTimeoutSeconds = 2.0;
    // A settings document is small; anything bigger is not one, from a server or a file.
    static constexpr std::size_t kMaxDocumentBytes = 1 << 20;

    // Merges onto settings (a fresh tree): builtInDocument, the local file, then the remote
    // document or, when none arrives, the cached one.
    // url may be empty: then the data folder's services.json "settingsUrl" is used, if any.
    // dataDir empty means the default data folder.
    static void Build(ServerObjectBase& settings, const std::string& builtInDocument, const std::string& localPath,
                      const std::string& url, const std::string& dataDir, GameSettingsLoadReport& report);

    // Reads a document file onto settings; problems go to warnings with the given label. False
    // when nothing was applied: the file is missing, unreadable, not a document or not an object.
    static bool ApplyFile(const std::string& path, const std::string& label, ServerObjectBase& settings,
                          std::vector<std::string>& warnings);

    // Fetches url (http or https only) within kFetchTimeoutSeconds. False with a reason on failure.
    static bool Fetch(const std::string& url, std::string& body, std::string& error);

    // True for http:// and https:// addresses with a host.
    static bool IsAcceptedUrl(const std::string& url, std::string& error);

    // The data folder used when none is given.
    static std::string DefaultDataDir();
};
