// Reads an MS-NRBF stream into a generic object graph, safely for any input.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include "persistence/nrbf/NrbfGraph.h"

// A stream that cannot be read: what was wrong and where.
class NrbfError : public std::runtime_error {
public:
    NrbfError(const std::string& what, size_t offset_)
        : std::runtime_error(what + " at byte offset " + std::to_string(offset_)), offset(offset_) {}
    size_t offset;
};

struct NrbfReadResult {
    std::unique_ptr<NrbfGraph> graph;  // null on failure
    std::string error;                 // message including the byte offset
    size_t errorOffset = 0;
    bool ok() const { return graph != nullptr; }
};

class NrbfReader {
public:
    // Null runs fill slots without bytes; they may add one null per byte read plus this many.
    static constexpr size_t kNullHeadStart = size_t{1} << 16;

    // Never throws, never recurses by input depth. Memory follows the bytes read up to the end
    // record: at most one slot per byte plus the nulls above, whatever lengths the stream declares.
    static NrbfReadResult Read(const uint8_t* data, size_t size);
    static NrbfReadResult Read(const std::string& bytes) {
        return Read(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    }
};
