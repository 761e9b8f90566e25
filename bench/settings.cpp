// Settings documents of the largest size the game accepts, shaped to cost as much as possible:
// the heap each one takes to read onto the tree and write back out, beside the local document.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <malloc.h>
#include <new>
#include <sstream>
#include <string>
#include <utility>
#include <vector>
#include <fmt/format.h>
#include "services/GameSettingsLoader.h"
#include "services/SettingsDocument.h"
#include "upgrades/ProjectGameSettings.h"

namespace {

// Bytes on the heap now and at most since the last reset, counted by the allocator below.
std::size_t g_heap = 0;
// Only ever raised by Count; Measure lowers it to the current heap before each document.
std::size_t g_peak = 0;

// Counts the usable size of the block, which can exceed the size asked for. The delete below
// subtracts the same measure, so g_heap balances. Both counters are plain integers, so the figures
// hold only while one thread allocates.
void Count(void* p) {
    g_heap += malloc_usable_size(p);
    g_peak = std::max(g_peak, g_heap);
}

}  // namespace

// Replaces the allocator for the whole program. A request for zero bytes becomes one byte, because
// malloc(0) may return null and that would be taken for running out of memory.
void* operator new(std::size_t n) {
    void* p = std::malloc(n ? n : 1);
    if (!p) throw std::bad_alloc();
    Count(p);
    return p;
}
void* operator new[](std::size_t n) { return operator new(n); }
// The size has to be read before free, since the block may not be inspected afterwards. The array
// and sized forms all forward here, so a block is subtracted exactly once.
void operator delete(void* p) noexcept {
    if (!p) return;
    g_heap -= malloc_usable_size(p);
    std::free(p);
}
void operator delete[](void* p) noexcept { operator delete(p); }
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }
void operator delete[](void* p, std::size_t) noexcept { operator delete(p); }

namespace {

using Json = SettingsDocument::Json;

// Puts a comma before each entry but the first: "{}" three times gives [{},{},{}], and a count of
// zero gives [].
std::string Repeat(const std::string& entry, std::size_t count) {
    std::string items = "[";
    for (std::size_t i = 0; i < count; ++i) items += (i ? "," : "") + entry;
    return items + "]";
}

// Fills "{prefix}[entry,entry,...]{suffix}" up to the size limit.
std::string Filled(const std::string& prefix, const std::string& entry, const std::string& suffix) {
    // The 2 is for the brackets. Each entry costs its length plus a comma, except the last, which
    // has none; hence room + 1. With room 10 and entry "{}", 11 / 3 gives 3 entries in 8 bytes,
    // and a fourth would need 11. The prefix and suffix must fit within the limit, as the
    // subtraction is unsigned.
    const std::size_t room = GameSettingsLoader::kMaxDocumentBytes - prefix.size() - suffix.size() - 2;
    return prefix + Repeat(entry, (room + 1) / (entry.size() + 1)) + suffix;
}

struct Cost {
    double peakMb;
    double ms;
    std::size_t problems;
};

// Reads text onto the local tree and writes the tree out, as the game and `settings dump` do.
Cost Measure(const std::string& text, const ProjectGameSettings& local) {
    const std::size_t before = g_heap;
    // Restarting the peak at the current heap makes the result the growth during this call alone.
    // The text and the local tree were allocated earlier and so are not charged.
    g_peak = g_heap;
    const auto t0 = std::chrono::steady_clock::now();
    std::size_t problems = 0;
    {
        // A fresh copy, so no document sees what an earlier one changed. It is made inside the
        // block, so its heap and time count, and so does freeing everything when the block ends
        // before the clock is read.
        ProjectGameSettings settings = local;
        Json doc;
        std::vector<SettingsProblem> found;
        std::string error;
        if (SettingsDocument::Parse(text, settings, doc, found, error)) {
            const auto applied = SettingsDocument::Apply(doc, settings);
            problems = found.size() + applied.size();
            const std::string out = SettingsDocument::Write(settings).dump(2);
            if (out.empty()) std::abort();
        } else {
            // A document that fails to parse counts as one problem, whatever Parse put in found.
            problems = 1;
        }
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    return {static_cast<double>(g_peak - before) / (1 << 20), ms, problems};
}

}  // namespace

int main() {
    std::ifstream in(COINSTACK_SOURCE_DIR "/assets/settings.json");
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string localText = ss.str();
    ProjectGameSettings local;
    SettingsDocument::Apply(Json::parse(localText), local);

    std::string unknownKeys = "{";
    // An entry takes 6 bytes plus the digits of i, at most 16 for an int. The last one is added at
    // limit - 17 or less, so the text ends at limit - 1 at most and the closing brace still fits.
    for (int i = 0; unknownKeys.size() < GameSettingsLoader::kMaxDocumentBytes - 16; ++i)
        unknownKeys += fmt::format("{}\"k{}\":0", i ? "," : "", i);
    unknownKeys += "}";
    // Used twice, for opening and closing brackets, which leaves about 128 bytes for the 6 that
    // wrap them.
    const std::size_t depth = GameSettingsLoader::kMaxDocumentBytes / 2 - 64;
    // Leaves two objects open. Each document built on it opens a third, which is why the suffixes
    // end in three braces; "empty farms" first closes its one room and the array around it.
    const std::string upgrades = R"({"gameplaySettings":{"upgrades":)";
    // All texts are built before the first measurement. 1e309 is just past the largest double,
    // about 1.8e308.
    const std::vector<std::pair<const char*, std::string>> docs{
        {"empty rooms", Filled(upgrades + R"({"room":)", "{}", "}}}")},
        {"empty farms", Filled(upgrades + R"({"room":[{"cryptofarms":)", "{}", "}]}}}")},
        {"rooms of farms", Filled(upgrades + R"({"room":)", R"({"cryptofarms":[{},{},{}]})", "}}}")},
        {"door prices", Filled(upgrades + R"({"purchaseRoomPrice":)", "1", "}}}")},
        {"numbers beyond range", Filled(upgrades + R"({"purchaseRoomPrice":)", "1e309", "}}}")},
        {"unknown keys", unknownKeys},
        {"deep nesting", R"({"x":)" + std::string(depth, '[') + std::string(depth, ']') + "}"},
        {"long string", R"({"gameplaySettings":{"startingBudget":")" +
                            std::string(GameSettingsLoader::kMaxDocumentBytes - 64, 'x') + "\"}}"},
    };

    const Cost sane = Measure(localText, local);
    std::printf("%-22s %8s %9s %9s\n", "document", "bytes", "peak MB", "ms");
    std::printf("%-22s %8zu %9.2f %9.2f\n", "local settings.json", localText.size(), sane.peakMb, sane.ms);
    double worstMb = 0;
    double worstMs = 0;
    for (const auto& [name, text] : docs) {
        if (text.size() > GameSettingsLoader::kMaxDocumentBytes) {
            std::fprintf(stderr, "settings bench: %s is %zu bytes, over the limit\n", name, text.size());
            return 1;
        }
        const Cost c = Measure(text, local);
        std::printf("%-22s %8zu %9.2f %9.2f  (%zu problems)\n", name, text.size(), c.peakMb, c.ms, c.problems);
        // The two maxima are taken separately and may belong to different documents. The local
        // file is reported beside them but not included.
        worstMb = std::max(worstMb, c.peakMb);
        worstMs = std::max(worstMs, c.ms);
    }
    std::printf(
        "settings: hostile_peak_mb=%.2f local_peak_mb=%.2f hostile_ms=%.1f (worst of %zu documents of up to %zu "
        "bytes)\n",
        worstMb, sane.peakMb, worstMs, docs.size(), GameSettingsLoader::kMaxDocumentBytes);
    return 0;
}
