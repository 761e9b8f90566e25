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
    // reported and leaves the tree's value as it was. Arrays merge by index and may grow up to
    // their bound; entries past it are refused with one problem per array.
    // When missingKeys is given, it receives the path of every key of the tree that doc lacks.
    // When taken is given, it receives a document of the values that were taken.
    static std::vector<SettingsProblem> Apply(const Json& doc, ServerObjectBase& root,
                                              std::vector<std::string>* missingKeys = nullptr, Json* taken = nullptr);

    // The tree as a document, keys in binding order.
    static Json Write(ServerObjectBase& root);

    // Parses text; on failure returns false and a readable reason.
    static bool Parse(const std::string& text, Json& out, std::string& error);

    // Parses a settings document for the tree of root, keeping only what Apply can use: the
    // values of unknown keys, array entries past their bound and the contents of wrong-typed
    // objects and arrays are dropped while reading, so any document costs about what a sane
    // one does. A number beyond double range is kept as an out-of-range value that Apply names
    // with its key path. Problems met while reading are appended to problems.
    static bool Parse(const std::string& text, ServerObjectBase& root, Json& out,
                      std::vector<SettingsProblem>& problems, std::string& error);

    // Lays over's values onto base key by key; arrays by index, base's longer tail kept.
    static void Merge(Json& base, const Json& over);

    // "a.b."c d"[2]" style path element joining.
    static std::string JoinPath(const std::string& parent, const std::string& key);
};
