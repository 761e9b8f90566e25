// The registry of named sections a scenario dump is made of; each subsystem adds its own.
#pragma once
#include <functional>
#include <string>
#include <vector>
#include <nlohmann/json.hpp>
#include "app/MachineScrubber.h"

class ScenarioDump {
public:
    using Section = std::function<nlohmann::json()>;

    // A later section of the same name replaces the earlier one (a new scene re-registers).
    static void AddSection(const std::string& name, Section section);
    static void RemoveSection(const std::string& name);
    // Clears the sections and the path names.
    static void Clear();
    // What names this machine in the dump's texts (folders, the graphics renderer), written
    // as placeholders in every section; the runner and the screenshot camera add to it.
    static MachineScrubber& machine();
    static bool HasSection(const std::string& name);
    static std::vector<std::string> SectionNames();

    // One object with a key per section (keys in alphabetical order).
    static nlohmann::json Collect();
    // Writes Collect() as indented JSON; false with a message naming the file on failure.
    static bool WriteFile(const std::string& path, std::string* error);

private:
    struct Entry {
        std::string name;
        Section section;
    };
    static std::vector<Entry>& entries();
};
