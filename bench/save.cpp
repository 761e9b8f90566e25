// Save-file speed: writes and reads a tree of 10,000 entities with 5 records each.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>
#include "bootstrap/SaveRecords.h"
#include "persistence/GameDataFormat.h"
#include "persistence/nrbf/NrbfReader.h"
#include "production/StorageData.h"
#include "upgrades/ObjectData.h"
#include "world/ChunkData.h"

namespace {

// Keys the entities from 0 and gives each a dictionary of five records under keys 0 to 4. The
// remainders make contents vary without any randomness: entity 31 gets BuildingData(3, 131),
// ResourceGeneratorData(1, 81), storage amounts 1 and 7, and ChunkData(false). With the fixed
// date, every run of the bench starts from the same values.
GlobalGameData BigTree(int entities) {
    auto top = std::make_shared<DataDictionary>();
    for (int e = 0; e < entities; ++e) {
        auto d = std::make_shared<DataDictionary>();
        d->Add(0, std::make_shared<BuildingData>(e % 7, 100 + e));
        d->Add(1, std::make_shared<ResourceGeneratorData>(e % 5, 50 + e));
        d->Add(2, std::make_shared<StorageData>(std::vector<ResourceData>{{1, e % 30}, {3, e % 12}}, 2, 200, 600));
        d->Add(3, std::make_shared<SlaveData>(1, 25));
        d->Add(4, std::make_shared<ChunkData>(e % 2 == 0));
        top->Add(e, d);
    }
    return GlobalGameData(DateTime::FromParts(2026, 3, 4, 12, 0, 0, 0, DateTimeKind::Local), top);
}

double Ms(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

}  // namespace

int main() {
    RegisterSaveRecords();
    // An odd number of runs makes runs / 2 the true middle of a sorted list: index 7 of 15.
    const int entities = 10000, runs = 15;
    GlobalGameData tree = BigTree(entities);
    std::vector<double> writes, reads, parses, maps;
    size_t bytes = 0;
    for (int i = 0; i < runs; ++i) {
        auto t0 = std::chrono::steady_clock::now();
        std::string file = GameDataFormat::Serialize(tree);
        auto t1 = std::chrono::steady_clock::now();
        auto loaded = GameDataFormat::Deserialize(file);
        auto t2 = std::chrono::steady_clock::now();
        // Checked after t2, so it adds nothing to the read time. ok() is tested first, so data is
        // not touched after a failed read. Only the number of top-level entries is compared, not
        // their records.
        if (!loaded.ok() || loaded.data->data->Count() != static_cast<size_t>(entities)) {
            std::fprintf(stderr, "save bench: read back failed: %s\n", loaded.error.c_str());
            return 1;
        }
        bytes = file.size();
        // The two halves of reading: the generic graph, then the records.
        auto t3 = std::chrono::steady_clock::now();
        // Reads the same bytes again, stage by stage. graph and mapped live until the end of the
        // pass, so freeing them falls outside both timings.
        NrbfReadResult graph = NrbfReader::Read(file);
        auto t4 = std::chrono::steady_clock::now();
        auto mapped = GameDataFormat::FromGraph(*graph.graph);
        auto t5 = std::chrono::steady_clock::now();
        parses.push_back(Ms(t4 - t3));
        maps.push_back(Ms(t5 - t4));
        writes.push_back(Ms(t1 - t0));
        reads.push_back(Ms(t2 - t1));
    }
    // Each list is sorted on its own, so the medians may come from different runs and the two
    // halves need not add up to the read median. The minimums printed from front() depend on this
    // sort too.
    std::sort(writes.begin(), writes.end());
    std::sort(reads.begin(), reads.end());
    std::sort(parses.begin(), parses.end());
    std::sort(maps.begin(), maps.end());
    std::printf("read = parse %.2f ms + records %.2f ms (medians, graph freed outside)\n", parses[runs / 2],
                maps[runs / 2]);
    std::printf("entities=%d records=%d runs=%d (median; min write %.2f ms, min read %.2f ms)\n", entities,
                entities * 5, runs, writes.front(), reads.front());
    std::printf("save: write_ms=%.2f read_ms=%.2f bytes=%zu\n", writes[runs / 2], reads[runs / 2], bytes);
    return 0;
}
