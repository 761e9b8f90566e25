// Writes a generic object graph as an MS-NRBF stream.
#pragma once
#include <string>
#include "persistence/nrbf/NrbfGraph.h"

class NrbfWriter {
public:
    // Objects are written in the graph's top-level order, inline objects where they are
    // referenced; a class definition is written once and reused through ClassWithId.
    // Returns false with a message when the graph is inconsistent (a primitive member holding
    // a value of another type, a dangling inline reference).
    static bool Write(const NrbfGraph& graph, std::string& out, std::string* error = nullptr);
};
