// The rich-text tags a canvas label may carry: <color=#RRGGBB>…</color> (also #RRGGBBAA and a few
// colour names), nested; <b>, <i> and <size=…> are dropped. Anything else is text.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>
#include <glm/vec4.hpp>

struct RichTextRun {
    std::size_t begin = 0;  // bytes of the plain text
    std::size_t end = 0;
    glm::vec4 colour{1.0f};
};

struct RichText {
    // The text without its tags.
    std::string plain;
    // The coloured stretches of plain, in order, not overlapping; the rest has the label's colour.
    std::vector<RichTextRun> runs;

    static RichText Parse(std::string_view text);
    // "#RRGGBB", "#RRGGBBAA" or a name ("red", "green", "blue", "white", "black", "yellow",
    // "orange", "cyan", "magenta", "grey"); false for anything else.
    static bool ParseColour(std::string_view value, glm::vec4& colour);
};
