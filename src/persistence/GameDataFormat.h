// Maps the save tree (root, id dictionaries, records) to and from the MS-NRBF object graph.
#pragma once
#include <memory>
#include <string>
#include "persistence/GlobalGameData.h"
#include "persistence/nrbf/NrbfGraph.h"

class GameDataFormat {
public:
    // The library our record classes are filed under. Reading accepts any library name.
    static const std::string DefaultLibraryName;

    struct LoadResult {
        std::shared_ptr<GlobalGameData> data;  // null on failure
        std::string error;                     // what was wrong (with the byte offset for stream errors)
        bool ok() const { return data != nullptr; }
    };

    // Builds the graph the way the .NET serializer lays it out: objects breadth-first in the
    // order first referenced, value records inline, one comparer shared by every dictionary.
    // Throws std::invalid_argument for a value of a class the file cannot hold.
    static NrbfGraph ToGraph(const GlobalGameData& root, const std::string& libraryName = DefaultLibraryName);
    // Members are matched by name; a root of another class or an unknown record class fails.
    static LoadResult FromGraph(const NrbfGraph& graph);

    static std::string Serialize(const GlobalGameData& root, const std::string& libraryName = DefaultLibraryName);
    static LoadResult Deserialize(const std::string& bytes);
};
