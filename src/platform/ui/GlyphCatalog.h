// Texts the game will show later (names that appear only when a screen opens, words a panel puts
// together): the canvas font rasterises their glyphs from the start, so no label ever shows a gap.
#pragma once
#include <string>
#include <string_view>
#include <vector>

class GlyphCatalog {
public:
    static void Add(std::string_view text);
    static const std::vector<std::string>& All();
    // A number that changes whenever a text was added (the font rebuilds when it moves).
    static unsigned Version();
};
