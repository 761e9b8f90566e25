/*
 * Gathers the code points that the game's texts need and builds an ImGui atlas from them. Built-in
 * strings, files and scene texts all pass through Require, which raises the dirty flag when
 * something new appears; Build turns the set into glyph ranges, loads the font once per size and
 * lowers the flag. Build empties the atlas on the way, so font pointers fetched earlier must be
 * fetched again. Uploading the texture is left to the caller.
 */
#include "render/UiFont.h"
#include <fstream>
#include <sstream>
#include <fmt/format.h>
#include <imgui.h>
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/TextMesh.h"
#include "platform/ui/Text.h"

const std::vector<std::string>& UiFont::BuiltInStrings() {
    static const std::vector<std::string> strings = {
        "速度:", "存储量:", "交换:", "动力:", "等级 {0}", "雇佣", "MAX", "You won!", "Fail!",
    };
    return strings;
}

std::vector<std::uint32_t> UiFont::CodePoints(std::string_view s) {
    std::vector<std::uint32_t> out;
    CodePoints(s, out);
    return out;
}

// The lead byte gives the sequence's length, and 0 marks a stray continuation byte or an invalid
// lead. Those, and a sequence cut off by the end of the string, are passed over one byte at a
// time.
void UiFont::CodePoints(std::string_view s, std::vector<std::uint32_t>& out) {
    out.clear();
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (len == 0 || i + static_cast<std::size_t>(len) > s.size()) {
            ++i;
            continue;
        }
        // Keeps the lead byte's payload bits; each further byte adds six. For E9 80 9F: 0x9, then
        // 0x240, then 0x901F, which is 速.
        std::uint32_t cp = len == 1 ? c : len == 2 ? (c & 0x1Fu) : len == 3 ? (c & 0x0Fu) : (c & 0x07u);
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            if ((cc & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (cc & 0x3Fu);
        }
        // After a bad continuation byte only the lead is skipped, so a valid character starting
        // inside the broken sequence is still found.
        i += ok ? static_cast<std::size_t>(len) : 1;
        if (ok) out.push_back(cp);
    }
}

bool UiFont::Require(std::string_view utf8) {
    bool added = false;
    CodePoints(utf8, _codePoints);
    for (std::uint32_t cp : _codePoints) {
        // ImGui 1.86 keeps 16-bit code points; anything above cannot be drawn anyway.
        if (cp < 0x20 || cp > 0xFFFF) continue;
        if (cp < 0x7F) continue;  // always in the atlas
        if (_required.insert(cp).second) added = true;
    }
    if (added) _dirty = true;
    return added;
}

// A missing folder is not an error and adds nothing, and a failing directory step ends the walk
// quietly. Extensions are compared case-sensitively. Whole files are taken in, so keys and markup
// count as text too.
void UiFont::RequireFilesIn(const std::filesystem::path& folder) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) return;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file()) continue;
        const auto ext = it->path().extension().string();
        if (ext != ".json" && ext != ".txt" && ext != ".csv" && ext != ".tsv") continue;
        std::ifstream in(it->path(), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        Require(ss.str());
    }
}

bool UiFont::RequireScene(Scene& scene) {
    bool added = false;
    scene.FindObjectsOfType(_texts, true);
    // The |= always evaluates Require, so every text is taken in even after one has proved new.
    for (Text* t : _texts) added |= Require(t->text);
    scene.FindObjectsOfType(_labels, true);
    for (TextMesh* t : _labels) added |= Require(t->text);
    return added;
}

bool UiFont::Build(ImFontAtlas& atlas, std::string& error) {
    for (const auto& s : BuiltInStrings()) Require(s);
    std::error_code ec;
    // Tested before anything is cleared, so a missing file leaves the earlier atlas and fonts in
    // place.
    if (!std::filesystem::is_regular_file(path, ec)) {
        error = fmt::format("font file '{}' not found (install fonts-wqy-microhei)", path.string());
        return false;
    }
    // ImGui reads the ranges as pairs of first and last code point, ended by a 0, so a single
    // glyph is a pair of equal values. It keeps the pointer instead of copying, so the list must
    // stay untouched until atlas.Build has run.
    _ranges.clear();
    _ranges.push_back(0x20);
    _ranges.push_back(0x7E);
    // Latin-1 punctuation the game may use (×, °, ·) comes in only when a text asks for it.
    for (std::uint32_t cp : _required) {
        _ranges.push_back(static_cast<unsigned short>(cp));
        _ranges.push_back(static_cast<unsigned short>(cp));
    }
    _ranges.push_back(0);
    atlas.Clear();
    _fonts.clear();
    // The sizes ascend, and so does _fonts; FontFor and largest depend on that order.
    for (float size : kSizes) {
        ImFontConfig cfg;
        cfg.OversampleH = 2;
        cfg.OversampleV = 1;
        cfg.PixelSnapH = false;
        ImFont* f =
            atlas.AddFontFromFileTTF(path.c_str(), size, &cfg, reinterpret_cast<const ImWchar*>(_ranges.data()));
        if (!f) {
            error = fmt::format("font file '{}' could not be loaded", path.string());
            atlas.Clear();
            _fonts.clear();
            return false;
        }
        _fonts.push_back(f);
    }
    if (!atlas.Build()) {
        error = "the font atlas could not be built";
        return false;
    }
    // Lowered even if glyphs turn out to be missing: building again from the same font file would
    // not supply them and would repeat every frame.
    _dirty = false;
    const auto missing = MissingGlyphs();
    if (!missing.empty()) {
        std::string list;
        for (std::uint32_t cp : missing) {
            std::string utf8;
            // Two or three bytes are enough, since Require lets in nothing below 0x7F or above
            // 0xFFFF. U+00D7 becomes C3 97.
            if (cp < 0x800) {
                utf8 += static_cast<char>(0xC0 | (cp >> 6));
                utf8 += static_cast<char>(0x80 | (cp & 0x3F));
            } else {
                utf8 += static_cast<char>(0xE0 | (cp >> 12));
                utf8 += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
                utf8 += static_cast<char>(0x80 | (cp & 0x3F));
            }
            list += fmt::format(" {} (U+{:04X})", utf8, cp);
        }
        Log::Notice(LogLevel::Error, fmt::format("font '{}' has no glyph for:{}", path.filename().string(), list));
    }
    return true;
}

// Looking in one font is enough because all sizes share the file and the ranges. The lookup
// without fallback matters, as the plain one would return the replacement glyph. With no fonts
// built, everything required counts as missing.
std::vector<std::uint32_t> UiFont::MissingGlyphs() const {
    std::vector<std::uint32_t> missing;
    if (_fonts.empty()) return {_required.begin(), _required.end()};
    for (std::uint32_t cp : _required)
        if (!_fonts.front()->FindGlyphNoFallback(static_cast<ImWchar>(cp))) missing.push_back(cp);
    return missing;
}

// Allows 5% of enlargement before moving up a size: 18 serves requests up to about 18.9, 20 gets
// 32, and 60 gets the largest, 56. Returns null while no font is built.
ImFont* UiFont::FontFor(float pixelSize) const {
    for (ImFont* f : _fonts)
        if (f->FontSize >= pixelSize * 0.95f) return f;
    return largest();
}
