// Renders an object graph as a JSON document for people to read (the save inspector, tests).
#pragma once
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include "persistence/nrbf/NrbfGraph.h"

class NrbfJson {
public:
    // The root object with its members nested; dictionaries as sorted key/value entries;
    // DateTime as ticks, kind and ISO text. An object met a second time (shared or cyclic)
    // is shown as {"$ref": id}. `annotate`, when given, may add to the rendering of each class
    // and array object (the save inspector marks what the game would not take as it is).
    using Annotate = std::function<void(const NrbfObject&, nlohmann::ordered_json&)>;
    static nlohmann::ordered_json Render(const NrbfGraph& graph, const Annotate& annotate = {});
    // A type name without assembly qualifiers: "Dictionary`2[[System.Int32, mscorlib, ...],...]"
    // becomes "Dictionary`2[System.Int32,...]".
    static std::string SimplifyTypeName(const std::string& name);
    // True for the standard generic dictionary class.
    static bool IsDictionaryClass(const std::string& name);
};
