// Builds the settings the game plays with: local values, then the remote document (or its cache).
#pragma once
#include <string>
#include <vector>
#include "upgrades/ProjectGameSettings.h"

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

    // Builds the merged settings and installs them as the services' current document.
    // url may be empty: then the data folder's services.json "settingsUrl" is used, if any.
    // dataDir empty means the default data folder.
    static GameSettingsLoadReport Load(const std::string& localPath, const std::string& url, const std::string& dataDir);

    // The same merge without installing it.
    static ProjectGameSettings Build(const std::string& localPath, const std::string& url, const std::string& dataDir,
                                     GameSettingsLoadReport& report);

    // Reads a document file onto settings; problems go to warnings with the given label.
    static bool ApplyFile(const std::string& path, const std::string& label, ProjectGameSettings& settings,
                          std::vector<std::string>& warnings);

    // Fetches url (http or https only) within kFetchTimeoutSeconds. False with a reason on failure.
    static bool Fetch(const std::string& url, std::string& body, std::string& error);

    // True for http:// and https:// addresses with a host.
    static bool IsAcceptedUrl(const std::string& url, std::string& error);

    // The data folder used when none is given.
    static std::string DefaultDataDir();
};
