// Renders an object graph as a JSON document for people to read (the save inspector, tests).
#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include "persistence/nrbf/NrbfGraph.h"

class NrbfJson {
public:
    // The root object with its members nested; dictionaries as sorted key/value entries;
    // DateTime as ticks, kind and ISO text. An object met a second time (shared or cyclic)
    // is shown as {"$ref": id}.
    static nlohmann::ordered_json Render(const NrbfGraph& graph);
    // A type name without assembly qualifiers: "Dictionary`2[[System.Int32, mscorlib, ...],...]"
    // becomes "Dictionary`2[System.Int32,...]".
    static std::string SimplifyTypeName(const std::string& name);
    // True for the standard generic dictionary class.
    static bool IsDictionaryClass(const std::string& name);
};
