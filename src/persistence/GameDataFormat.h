// Maps the save tree (root, id dictionaries, records) to and from the MS-NRBF stream, by the
// schemas of the record classes (SaveSchema) and the dictionary layout.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include "persistence/GlobalGameData.h"
#include "persistence/nrbf/NrbfGraph.h"

class GameDataFormat {
public:
    // The library our record classes are filed under. Reading accepts any library name.
    static const std::string DefaultLibraryName;

    // Something the reader met that does not stop the load.
    struct Note {
        enum class Kind : uint8_t {
            Replaced,  // a value outside its range; the member's fallback is used
            Missing,   // a member the class has that the file lacks; the default is kept
            Unread,    // a member in the file the class does not have; it is skipped
        };
        Kind kind;
        int32_t objectId;    // the object in the graph
        std::string member;  // "Class.member"
        std::string text;    // the whole message
    };

    struct LoadResult {
        std::shared_ptr<GlobalGameData> data;  // null on failure
        std::string error;                     // what was wrong (with the byte offset for stream errors)
        int32_t errorObjectId = 0;             // the object at fault when the records do not map
        std::vector<Note> notes;               // always the replaced values; the rest when asked for
        bool ok() const { return data != nullptr; }
    };

    // Members are matched by name; a root of another class or an unregistered record class
    // fails. `everyNote` also lists missing and unread members (the save inspector's view).
    static LoadResult FromGraph(const NrbfGraph& graph, bool everyNote = false);

    // Writes the tree the way the .NET serializer lays it out: objects breadth-first in the
    // order first referenced, value records inline, one comparer shared by every dictionary.
    // Throws std::invalid_argument for a value of a class the file cannot hold.
    static std::string Serialize(const GlobalGameData& root, const std::string& libraryName = DefaultLibraryName);
    static LoadResult Deserialize(const std::string& bytes);
};
