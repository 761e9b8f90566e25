// Reads a settings document onto a section tree key by key, writes a tree out, lists problems.
#pragma once
#include <string>
#include <vector>
#include <nlohmann/json.hpp>
#include "services/ServerObjectBase.h"

struct SettingsProblem {
    // Key path such as gameplaySettings.rewardVideos.extraTrader."Cooldown " (blank-bearing keys quoted).
    std::string path;
    std::string message;
};

class SettingsDocument {
public:
    using Json = nlohmann::ordered_json;

    // Applies every valid value of doc onto root. A wrong-typed, out-of-range or unknown entry is
    // reported and leaves the tree's value as it was. Arrays merge by index and may grow.
    // When missingKeys is given, it receives the path of every key of the tree that doc lacks.
    static std::vector<SettingsProblem> Apply(const Json& doc, ServerObjectBase& root,
                                              std::vector<std::string>* missingKeys = nullptr);

    // The tree as a document, keys in binding order.
    static Json Write(ServerObjectBase& root);

    // Parses text; on failure returns false and a readable reason.
    static bool Parse(const std::string& text, Json& out, std::string& error);

    // "a.b."c d"[2]" style path element joining.
    static std::string JoinPath(const std::string& parent, const std::string& key);
};
