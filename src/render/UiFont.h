// The canvas and label font: an ImGui atlas holding exactly the glyphs the game's texts use.
#pragma once
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

struct ImFont;
struct ImFontAtlas;
class Scene;
class Text;
class TextMesh;

class UiFont {
public:
    static constexpr const char* kDefaultPath = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
    // Rasterised sizes; drawing picks the nearest one at or above the wanted size.
    static constexpr float kSizes[] = {18.0f, 32.0f, 56.0f};

    // The texts every build needs: the upgrade screens' labels and the result banners.
    static const std::vector<std::string>& BuiltInStrings();
    // Every code point of a UTF-8 string (invalid bytes are skipped).
    static std::vector<std::uint32_t> CodePoints(std::string_view utf8);
    // The same into a list kept between calls.
    static void CodePoints(std::string_view utf8, std::vector<std::uint32_t>& out);

    // Adds the code points of a string; true when one was new (the atlas needs a rebuild).
    bool Require(std::string_view utf8);
    // Adds every non-ASCII code point found in the text files under a folder (assets/).
    void RequireFilesIn(const std::filesystem::path& folder);
    // Adds the strings of every canvas text and world label in the scene.
    bool RequireScene(Scene& scene);
    const std::set<std::uint32_t>& required() const { return _required; }

    // Rebuilds the atlas with printable ASCII plus every required code point; returns false
    // (with a message) when the font file cannot be used.
    bool Build(ImFontAtlas& atlas, std::string& error);
    // Required code points the built atlas lacks; logged as an error after each build.
    std::vector<std::uint32_t> MissingGlyphs() const;
    bool dirty() const { return _dirty; }

    ImFont* FontFor(float pixelSize) const;
    ImFont* largest() const { return _fonts.empty() ? nullptr : _fonts.back(); }

    std::filesystem::path path = kDefaultPath;

private:
    std::set<std::uint32_t> _required;
    std::vector<ImFont*> _fonts;
    std::vector<unsigned short> _ranges;
    // Kept between the scans of the scene, which then allocate nothing while the texts stay known.
    std::vector<std::uint32_t> _codePoints;
    std::vector<Text*> _texts;
    std::vector<TextMesh*> _labels;
    bool _dirty = true;
    unsigned _catalogVersion = 0;
};
