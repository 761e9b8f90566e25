/*
 * Splits tagged label text into plain text and coloured byte ranges. Parse scans once, keeping
 * open colours on a stack; each colour tag ends the current run and starts one in the colour now
 * on top. For "a<color=red>b</color>c" the plain text is "abc" with one red run from 1 to 2.
 */
#include "platform/ui/RichText.h"
#include <cctype>

namespace {

int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Only the text is lowered, so the prefix must be given in lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

}  // namespace

bool RichText::ParseColour(std::string_view v, glm::vec4& colour) {
    // Quotes are stripped only as a matching pair.
    if (!v.empty() && (v.front() == '"' || v.front() == '\'') && v.size() >= 2 && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    if (!v.empty() && v[0] == '#' && (v.size() == 7 || v.size() == 9)) {
        float c[4] = {1, 1, 1, 1};
        // Each step reads the two digits after index i, so i / 2 is the channel: "#FF8000" gives
        // 1, 128 / 255 and 0. Alpha stays 1 unless the nine-character form supplies it.
        for (std::size_t i = 0; i + 1 < v.size(); i += 2) {
            const int hi = Hex(v[i + 1]), lo = i + 2 < v.size() ? Hex(v[i + 2]) : -1;
            if (hi < 0 || lo < 0) return false;
            c[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        colour = {c[0], c[1], c[2], c[3]};
        return true;
    }
    struct Named {
        const char* name;
        glm::vec4 colour;
    };
    static const Named names[] = {
        {"red", {1, 0, 0, 1}},           {"green", {0, 0.5f, 0, 1}}, {"blue", {0, 0, 1, 1}},
        {"white", {1, 1, 1, 1}},         {"black", {0, 0, 0, 1}},    {"yellow", {1, 0.92f, 0.016f, 1}},
        {"orange", {1, 0.65f, 0, 1}},    {"cyan", {0, 1, 1, 1}},     {"magenta", {1, 0, 1, 1}},
        {"grey", {0.5f, 0.5f, 0.5f, 1}},
    };
    // Names match in lower case only, and colour is left untouched when nothing matches.
    for (const Named& n : names)
        if (v == n.name) {
            colour = n.colour;
            return true;
        }
    return false;
}

RichText RichText::Parse(std::string_view text) {
    RichText out;
    out.plain.reserve(text.size());
    std::vector<glm::vec4> stack;
    auto closeRun = [&] {
        // An end of npos marks the run that is still open; at most the last one is.
        if (!out.runs.empty() && out.runs.back().end == std::string::npos) out.runs.back().end = out.plain.size();
    };
    auto openRun = [&] {
        closeRun();
        // A run that has covered no text yet is replaced, as when two colour tags follow each
        // other directly.
        if (!out.runs.empty() && out.runs.back().begin == out.plain.size()) out.runs.pop_back();
        // After a closing tag the enclosing colour, if there is one, gets a new run; with an empty
        // stack the text falls back to the label's colour.
        if (!stack.empty()) out.runs.push_back({out.plain.size(), std::string::npos, stack.back()});
    };
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == '<') {
            const std::size_t close = text.find('>', i);
            if (close != std::string::npos) {
                const std::string_view tag = text.substr(i + 1, close - i - 1);
                glm::vec4 colour;
                bool known = true;
                if (StartsWithNoCase(tag, "color=") && ParseColour(tag.substr(6), colour)) {
                    stack.push_back(colour);
                    openRun();
                } else if (StartsWithNoCase(tag, "/color")) {
                    // An unmatched closing tag is still removed from the text.
                    if (!stack.empty()) stack.pop_back();
                    openRun();
                } else if (tag == "b" || tag == "/b" || tag == "i" || tag == "/i" || StartsWithNoCase(tag, "size=") ||
                           StartsWithNoCase(tag, "/size")) {
                } else {
                    // The '<' is then copied as ordinary text and the scan moves on by one byte,
                    // so a real tag later in the same stretch is still found.
                    known = false;
                }
                if (known) {
                    i = close + 1;
                    continue;
                }
            }
        }
        out.plain += text[i++];
    }
    closeRun();
    // Drops runs without text, such as one opened by a tag at the very end.
    std::erase_if(out.runs, [](const RichTextRun& r) { return r.end <= r.begin; });
    return out;
}
