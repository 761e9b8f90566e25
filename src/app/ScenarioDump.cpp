/*
 * Keeps a static list of named callbacks and builds one JSON object from what they return, either
 * for a file or for a caller that looks values up in it. The callbacks run at the time of
 * collecting, so the result shows the state of that moment. The machine scrubber is applied once
 * at the end, over the finished object.
 */
#include "app/ScenarioDump.h"
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <fstream>

std::vector<ScenarioDump::Entry>& ScenarioDump::entries() {
    // Created on the first call, so a section can be added even while other static objects are
    // still being set up.
    static std::vector<Entry> list;
    return list;
}

MachineScrubber& ScenarioDump::machine() {
    static MachineScrubber s;
    return s;
}

namespace {
void Scrub(nlohmann::json& j, const MachineScrubber& s) {
    if (j.is_string()) {
        j = s.Apply(j.get_ref<const std::string&>());
    } else if (j.is_array()) {
        for (nlohmann::json& e : j) Scrub(e, s);
    } else if (j.is_object()) {
        // Keys may name the machine too, and a key cannot be changed in place, so the object is
        // built anew. If two keys become the same text, the later value wins.
        nlohmann::json out = nlohmann::json::object();
        for (auto& [key, value] : j.items()) {
            Scrub(value, s);
            out[s.Apply(key)] = std::move(value);
        }
        j = std::move(out);
    }
}
}  // namespace

void ScenarioDump::AddSection(const std::string& name, Section section) {
    for (Entry& e : entries())
        if (e.name == name) {
            e.section = std::move(section);
            return;
        }
    entries().push_back({name, std::move(section)});
}

void ScenarioDump::RemoveSection(const std::string& name) {
    std::erase_if(entries(), [&](const Entry& e) { return e.name == name; });
}

void ScenarioDump::Clear() {
    entries().clear();
    machine() = MachineScrubber();
}

bool ScenarioDump::HasSection(const std::string& name) {
    return std::any_of(entries().begin(), entries().end(), [&](const Entry& e) { return e.name == name; });
}

std::vector<std::string> ScenarioDump::SectionNames() {
    std::vector<std::string> out;
    for (const Entry& e : entries()) out.push_back(e.name);
    return out;
}

nlohmann::json ScenarioDump::Collect() {
    nlohmann::json out = nlohmann::json::object();
    // A section may register others while it runs; iterate over a copy.
    const std::vector<Entry> copy = entries();
    for (const Entry& e : copy) {
        // One broken section must not cost the tester the rest of the dump.
        try {
            // A section without a function appears as null rather than as an error.
            out[e.name] = e.section ? e.section() : nlohmann::json();
        } catch (const std::exception& ex) {
            out[e.name] = nlohmann::json{{"error", ex.what()}};
        }
    }
    // Done last so that the error texts caught above are covered as well.
    if (!machine().empty()) Scrub(out, machine());
    return out;
}

bool ScenarioDump::WriteFile(const std::string& path, std::string* error) {
    const std::string text = Collect().dump(2) + "\n";
    // The temporary file lies beside the target, which keeps both in one folder for the rename.
    const std::string tmp = path + ".tmp";
    {
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        if (!f) {
            if (error) *error = "cannot write dump file " + path + ": " + std::strerror(errno);
            return false;
        }
        f << text;
        // Flushing here brings out write errors such as a full disk while they can still be
        // reported. The end of the block then closes the file before it is renamed.
        if (!f.flush()) {
            if (error) *error = "cannot write dump file " + path + ": " + std::strerror(errno);
            return false;
        }
    }
    // Replace in one step so a reader never sees half a dump.
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        if (error) *error = "cannot write dump file " + path + ": " + std::strerror(errno);
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}
