/*
 * Reads a save file for two commands that share their first steps: ReadFile loads the bytes,
 * NrbfReader turns them into an object graph, and GameDataFormat maps that graph to the game's
 * records. Inspect prints the graph as JSON with the mapping's remarks attached to the objects
 * they concern. Convert serializes the mapped records again and writes them to a second path. Each
 * step hands its error text to Fail, which ends the command with exit code 1.
 */
#include "app/SaveTool.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <unordered_map>
#include "bootstrap/SaveRecords.h"
#include "persistence/GameDataFormat.h"
#include "persistence/GameDataHandler.h"
#include "persistence/nrbf/NrbfJson.h"
#include "persistence/nrbf/NrbfReader.h"

namespace {

const char* Usage =
    "usage: coinstack save inspect FILE\n"
    "       coinstack save convert IN OUT [--library NAME]\n"
    "  inspect  print the object graph of a save file as JSON; what the game would not\n"
    "           take as it is carries \"$notes\" (and \"$error\" where loading stops)\n"
    "  convert  read a save file and write it back through the game's own writer\n"
    "           (the record library keeps the input's name unless --library gives one)\n";

bool ReadFile(const std::string& path, std::string& bytes, std::string& error) {
    std::error_code ec;
    auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        error = "cannot read " + path + ": " + ec.message();
        return false;
    }
    // Checked before reading, so a huge file is never pulled into memory. A file of exactly the
    // maximum size is still accepted.
    if (size > GameDataHandler::MaxFileSize) {
        error = path + " is " + std::to_string(size) + " bytes, larger than any save";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path;
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    bytes = ss.str();
    return true;
}

int Fail(const std::string& message) {
    std::fprintf(stderr, "coinstack save: %s\n", message.c_str());
    return 1;
}

// A save the game would refuse is still printed and returns 0, since showing why is the point;
// only a file that cannot be read or parsed returns 1. The reason also goes to stderr, which keeps
// stdout pure JSON.
int Inspect(const std::string& path) {
    std::string bytes, error;
    if (!ReadFile(path, bytes, error)) return Fail(error);
    NrbfReadResult r = NrbfReader::Read(bytes);
    if (!r.ok()) return Fail(path + ": " + r.error);
    // The records are mapped as the game maps them; what it would change or refuse is marked
    // on the object it concerns.
    auto loaded = GameDataFormat::FromGraph(*r.graph, true);
    // Grouped by object because one object can have several remarks: two notes on object 7 become
    // one "$notes" array with two entries, in the order they were made.
    std::unordered_map<int32_t, std::vector<std::string>> notes;
    for (const auto& n : loaded.notes) notes[n.objectId].push_back(n.text);
    auto annotate = [&](const NrbfObject& o, nlohmann::ordered_json& j) {
        // Named members can be added only to a JSON object; on an array the string index would
        // throw.
        if (!j.is_object()) return;
        if (auto it = notes.find(o.id); it != notes.end()) j["$notes"] = it->second;
        if (!loaded.ok() && o.id == loaded.errorObjectId) j["$error"] = loaded.error;
    };
    // Text in a save need not be valid UTF-8. The replace handler puts a substitute character in
    // its place, where the default one would throw and print nothing.
    std::cout
        << NrbfJson::Render(*r.graph, annotate).dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace)
        << "\n";
    if (!loaded.ok())
        std::fprintf(stderr, "coinstack save: %s: the game would not load it: %s\n", path.c_str(),
                     loaded.error.c_str());
    return 0;
}

// The name of the library our records were filed under in the input, if there is one.
std::string RecordLibrary(const NrbfGraph& g) {
    // Finding the prefix at position 0 marks the .NET base library, so "mscorlib, Culture=neutral"
    // is passed over and the first other name is taken.
    for (const auto& [id, name] : g.libraries)
        if (name.rfind("mscorlib", 0) != 0) return name;
    return GameDataFormat::DefaultLibraryName;
}

// The whole result is built in memory before OUT is touched, so a failure in reading, mapping or
// serializing leaves an existing file there as it was.
int Convert(const std::string& in, const std::string& out, const std::string& library) {
    std::string bytes, error;
    if (!ReadFile(in, bytes, error)) return Fail(error);
    NrbfReadResult r = NrbfReader::Read(bytes);
    if (!r.ok()) return Fail(in + ": " + r.error);
    auto loaded = GameDataFormat::FromGraph(*r.graph);
    // Unlike Inspect, this has to stop on a loading error, because the mapped data is used right
    // below.
    if (!loaded.ok()) return Fail(in + ": " + loaded.error);
    std::string written;
    try {
        written = GameDataFormat::Serialize(*loaded.data, library.empty() ? RecordLibrary(*r.graph) : library);
    } catch (const std::exception& e) {
        return Fail(e.what());
    }
    if (!GameDataHandler::WriteFileAtomically(out, written, &error)) return Fail(error);
    return 0;
}

}  // namespace

int RunSaveTool(const std::vector<std::string>& args) {
    RegisterSaveRecords();
    // Help that was asked for goes to stdout with 0; a call without any words gets the same text
    // on stderr with 2.
    if (args.empty() || args[0] == "--help" || args[0] == "-h") {
        std::fputs(Usage, args.empty() ? stderr : stdout);
        return args.empty() ? 2 : 0;
    }
    if (args[0] == "inspect" && args.size() == 2) return Inspect(args[1]);
    // The option is accepted only after IN and OUT and together with its name, so four words are a
    // usage error. An empty name acts as if the option were not given.
    if (args[0] == "convert" && (args.size() == 3 || (args.size() == 5 && args[3] == "--library")))
        return Convert(args[1], args[2], args.size() == 5 ? args[4] : std::string());
    std::fprintf(stderr, "coinstack save: unknown or incomplete command\n%s", Usage);
    return 2;
}
