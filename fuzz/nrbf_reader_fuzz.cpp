// Fuzz target: any bytes given to the save-file reader yield a graph or an error, never a crash.
#include <cstdint>
#include <cstdlib>
#include <string>
#include "bootstrap/SaveRecords.h"
#include "persistence/GameDataFormat.h"
#include "persistence/nrbf/NrbfJson.h"
#include "persistence/nrbf/NrbfReader.h"
#include "persistence/nrbf/NrbfWriter.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    RegisterSaveRecords();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    NrbfReadResult r = NrbfReader::Read(data, size);
    if (!r.ok()) {
        // An error always names its place inside the input.
        if (r.error.empty() || r.errorOffset > size) std::abort();
        return 0;
    }
    // What the graph holds follows the bytes: a slot per byte at most, plus the nulls of runs.
    size_t slots = 0;
    for (const NrbfObject& o : r.graph->Objects()) slots += o.values.size();
    if (slots > NrbfReader::kNullHeadStart + 2 * size) std::abort();
    // What we write from a graph we read must read back and write the same again.
    std::string out;
    if (NrbfWriter::Write(*r.graph, out)) {
        NrbfReadResult again = NrbfReader::Read(out);
        if (!again.ok()) std::abort();
        std::string out2;
        if (!NrbfWriter::Write(*again.graph, out2) || out2 != out) std::abort();
    }
    (void)NrbfJson::Render(*r.graph).dump(1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    auto loaded = GameDataFormat::FromGraph(*r.graph);
    if (loaded.ok()) {
        auto back = GameDataFormat::Deserialize(GameDataFormat::Serialize(*loaded.data));
        if (!back.ok()) std::abort();
    }
    return 0;
}
