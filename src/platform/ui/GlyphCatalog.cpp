/*
 * Keeps one program-wide list of distinct non-ASCII texts, with a counter that tells readers when
 * the list has grown.
 */
#include "platform/ui/GlyphCatalog.h"
#include <algorithm>

namespace {
struct Catalog {
    std::vector<std::string> texts;
    unsigned version = 0;
};
Catalog& C() {
    // Built on first use, so Add also works from the static initialisers of other source files.
    static Catalog c;
    return c;
}
}  // namespace

void GlyphCatalog::Add(std::string_view text) {
    // ASCII is always in the font.
    if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) return;
    auto& texts = C().texts;
    // A repeat leaves the version alone, so it causes no needless font rebuild.
    if (std::find(texts.begin(), texts.end(), text) != texts.end()) return;
    texts.emplace_back(text);
    ++C().version;
}

const std::vector<std::string>& GlyphCatalog::All() { return C().texts; }
unsigned GlyphCatalog::Version() { return C().version; }
