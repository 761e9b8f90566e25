// The social network's SDK as far as the game uses it: initialise once, then report app
// activations. Locally the activations go to a recorder: the latest in memory and, once a
// folder is set, one JSON line each in activations.jsonl (capped like the analytics file).
#pragma once
#include <cstddef>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include "services/AnalyticsFile.h"

class SocialSdk {
public:
    static constexpr std::size_t kRecentCapacity = 16;
    static constexpr const char* kFileName = "activations.jsonl";

    // Becomes initialised and runs onInitComplete once (at once: there is no server to wait for).
    void Init(std::function<void()> onInitComplete);
    bool IsInitialized() const { return _initialized; }
    // Reports that the app came to the front; ignored before Init.
    void ActivateApp();

    void SetOutputFolder(const std::filesystem::path& folder);
    // Times (the game's clock) of the latest activations, oldest first, and how many in all.
    const std::deque<std::string>& Recent() const { return _recent; }
    long long ActivationCount() const { return _count; }

private:
    bool _initialized = false;
    std::deque<std::string> _recent;
    long long _count = 0;
    std::unique_ptr<AnalyticsFile> _file;
};
