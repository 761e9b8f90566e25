/*
 * Paints the scene's canvases into an ImGui draw list, from scratch on every Draw call; only
 * buffers are reused. The canvases are sorted, then each object tree is walked parent first, so
 * children cover their parents. Each image or text has its canvas rectangle turned into a screen
 * rectangle, and lengths in canvas units, such as font sizes, are multiplied by the canvas scale.
 * The order of calls on the list is the painting order, and a clip rectangle pushed here must be
 * popped again.
 */
#include "render/CanvasDrawer.h"
#include <algorithm>
#include <cmath>
#include <imgui.h>
#include <glm/gtc/constants.hpp>
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "render/UiFont.h"

namespace {

// Rounds to the nearest step instead of cutting off: 0.5 gives 127.5 and so 128.
int Channel(float v) { return static_cast<int>(std::lround(v * 255)); }

ImU32 ToColor(glm::vec4 c) {
    // Without the clamp a channel above 1 would pass 255 and spill into its neighbour's bits in
    // the packed color.
    c = glm::clamp(c, 0.0f, 1.0f);
    return IM_COL32(Channel(c.x), Channel(c.y), Channel(c.z), Channel(c.w));
}

// Screen-space rectangle (top-left min, bottom-right max) of a canvas rectangle.
struct ScreenRect {
    ImVec2 min, max;
    float width() const { return max.x - min.x; }
    float height() const { return max.y - min.y; }
    ImVec2 center() const { return {(min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f}; }
};

ScreenRect ToScreen(const Canvas& canvas, const Rect& r, glm::vec2 offset) {
    // Canvas y grows upward and screen y downward, so the top-left corner on screen is the canvas
    // point at y + height.
    const glm::vec2 a = canvas.CanvasToScreen({r.x, r.y + r.height}) + offset;
    const glm::vec2 b = canvas.CanvasToScreen({r.x + r.width, r.y}) + offset;
    return {{a.x, a.y}, {b.x, b.y}};
}

void DrawPie(ImDrawList& list, ImVec2 c, float radius, float start, float sweep, ImU32 col) {
    // Convex pieces of at most a quarter turn each.
    const int pieces = std::max(1, static_cast<int>(std::ceil(std::abs(sweep) / (glm::half_pi<float>()))));
    const float step = sweep / static_cast<float>(pieces);
    for (int i = 0; i < pieces; ++i) {
        // Each piece starts at the centre. PathFillConvex empties the path, so the next piece
        // begins fresh.
        list.PathLineTo(c);
        list.PathArcTo(c, radius, start + step * static_cast<float>(i), start + step * static_cast<float>(i + 1), 12);
        list.PathFillConvex(col);
    }
}

// The shapes are sized by rad, half the shorter side, so an icon stays centred and keeps its
// proportions in a rectangle that is not square.
void DrawIcon(ImDrawList& list, const std::string& icon, const ScreenRect& r, ImU32 col, float alpha,
              const UiFont& font) {
    const ImVec2 c = r.center();
    const float rad = std::min(r.width(), r.height()) * 0.5f;
    // Details fade with the icon: at alpha 0.5 this tone gets 0.275.
    const ImU32 dark = ToColor({0.15f, 0.12f, 0.1f, 0.55f * alpha});
    if (icon == "dollar" || icon == "cash") {
        list.AddRectFilled({c.x - rad, c.y - rad * 0.6f}, {c.x + rad, c.y + rad * 0.6f}, col, rad * 0.15f);
        list.AddRect({c.x - rad, c.y - rad * 0.6f}, {c.x + rad, c.y + rad * 0.6f}, dark, rad * 0.15f, 0,
                     std::max(1.0f, rad * 0.08f));
        if (ImFont* f = font.FontFor(rad)) {
            // The huge width limit and the zero wrap width measure the text as one line; half of
            // that size then centres it on c.
            const ImVec2 ts = f->CalcTextSizeA(rad, 1e9f, 0, "$");
            list.AddText(f, rad, {c.x - ts.x * 0.5f, c.y - ts.y * 0.5f}, dark, "$");
        }
        return;
    }
    if (icon == "lock") {
        list.AddRectFilled({c.x - rad * 0.7f, c.y - rad * 0.1f}, {c.x + rad * 0.7f, c.y + rad * 0.8f}, col,
                           rad * 0.15f);
        // With y pointing down, the angles from pi to two pi trace the upper half circle, from the
        // left over the top to the right.
        list.PathArcTo({c.x, c.y - rad * 0.1f}, rad * 0.45f, glm::pi<float>(), glm::two_pi<float>(), 12);
        list.PathStroke(col, 0, std::max(2.0f, rad * 0.2f));
        return;
    }
    if (icon == "arrow") {
        list.AddTriangleFilled({c.x, c.y - rad}, {c.x + rad, c.y}, {c.x - rad, c.y}, col);
        list.AddRectFilled({c.x - rad * 0.4f, c.y}, {c.x + rad * 0.4f, c.y + rad}, col);
        return;
    }
    if (icon == "gear") {
        // Eight teeth round a wheel with a hole: the settings button.
        for (int k = 0; k < 8; ++k) {
            const float a = glm::two_pi<float>() * static_cast<float>(k) / 8.0f;
            // d points outward along the tooth and n across it. A tooth starts at 0.6 of the
            // radius, inside the 0.72 disc drawn afterwards, so no gap shows at its root.
            const ImVec2 d(std::cos(a), std::sin(a)), n(-d.y, d.x);
            const float in = rad * 0.6f, out = rad, half = rad * 0.17f;
            list.AddQuadFilled({c.x + d.x * in - n.x * half, c.y + d.y * in - n.y * half},
                               {c.x + d.x * out - n.x * half, c.y + d.y * out - n.y * half},
                               {c.x + d.x * out + n.x * half, c.y + d.y * out + n.y * half},
                               {c.x + d.x * in + n.x * half, c.y + d.y * in + n.y * half}, col);
        }
        list.AddCircleFilled(c, rad * 0.72f, col, 32);
        // The hole is painted over the wheel, not cut out; the tone is translucent, so the wheel's
        // color shows through.
        list.AddCircleFilled(c, rad * 0.3f, dark, 24);
        return;
    }
    // Coins and anything unknown: a disc with a rim and the icon's first letter.
    list.AddCircleFilled(c, rad, col, 32);
    list.AddCircle(c, rad * 0.78f, dark, 32, std::max(1.0f, rad * 0.08f));
    if (!icon.empty() && icon != "coin")
        if (ImFont* f = font.FontFor(rad)) {
            // The cast to unsigned char is needed because toupper is undefined for a negative
            // char.
            const char letter[2] = {static_cast<char>(std::toupper(static_cast<unsigned char>(icon[0]))), 0};
            const ImVec2 ts = f->CalcTextSizeA(rad, 1e9f, 0, letter);
            list.AddText(f, rad, {c.x - ts.x * 0.5f, c.y - ts.y * 0.5f}, dark, letter);
        }
}

// A radial fill becomes a pie; otherwise the sprite's whole shape is drawn, cut by a clip
// rectangle when a linear fill is partial. A half-filled rounded bar therefore has round corners
// where it starts and a straight edge where it ends.
void DrawImage(ImDrawList& list, const Image& img, const ScreenRect& r, float scale, bool pressed, const UiFont& font) {
    if (r.width() <= 0 || r.height() <= 0) return;
    glm::vec4 c = img.color * img.sprite.tint;
    // Replaces the alpha of the product above: EffectiveAlpha stands in for the image's own alpha,
    // and the sprite tint still multiplies it.
    c.w = img.EffectiveAlpha() * img.sprite.tint.w;
    // Only the color darkens; alpha stays, so a pressed image does not turn more transparent.
    if (pressed) c = glm::vec4(glm::vec3(c) * 0.8f, c.w);
    if (c.w <= 0.001f) return;
    const ImU32 col = ToColor(c);
    const float fill = std::clamp(img.fillAmount, 0.0f, 1.0f);
    const bool filled = img.type == Image::Type::Filled;
    if (filled && fill <= 0.0f) return;
    if (filled && img.fillMethod == Image::FillMethod::Radial360) {
        // Origin 0 bottom, 1 right, 2 top, 3 left; screen angles run clockwise from +x.
        const float origins[] = {glm::half_pi<float>(), 0.0f, -glm::half_pi<float>(), glm::pi<float>()};
        // The clamp keeps an origin outside 0 to 3 from reading past the table.
        const float start = origins[std::clamp(img.fillOrigin, 0, 3)];
        // With fill 0.25, clockwise and origin 2, the pie runs from -pi/2 at the top to 0 at the
        // right.
        const float sweep = glm::two_pi<float>() * fill * (img.fillClockwise ? 1.0f : -1.0f);
        DrawPie(list, r.center(), std::min(r.width(), r.height()) * 0.5f, start, sweep, col);
        return;
    }
    bool clipped = false;
    if (filled && fill < 1.0f) {
        ImVec2 lo = r.min, hi = r.max;
        if (img.fillMethod == Image::FillMethod::Horizontal) {
            // For a bar from x 100 to 300 with fill 0.25, origin 0 keeps 100 to 150 and the other
            // origins keep 250 to 300.
            if (img.fillOrigin == 0) hi.x = r.min.x + r.width() * fill;
            else lo.x = r.max.x - r.width() * fill;
        } else {
            // The bottom of the screen rectangle is max.y, so a fill from the bottom moves the
            // upper edge and leaves the lower one.
            if (img.fillOrigin == 0) lo.y = r.max.y - r.height() * fill;
            else hi.y = r.min.y + r.height() * fill;
        }
        // The last argument intersects with the clip in force, so a partial image cannot paint
        // outside the canvas area set in Draw.
        list.PushClipRect(lo, hi, true);
        clipped = true;
    }
    switch (img.sprite.shape) {
        case SpriteShape::Rectangle: list.AddRectFilled(r.min, r.max, col); break;
        case SpriteShape::RoundedRectangle: {
            // The cap is where the ends become half circles: a radius of 20 at scale 2 in a wide
            // bar 60 pixels high gives 30, not 40.
            const float rad = std::min(img.sprite.cornerRadius * scale, std::min(r.width(), r.height()) * 0.5f);
            list.AddRectFilled(r.min, r.max, col, rad);
            break;
        }
        case SpriteShape::Circle:
            list.AddCircleFilled(r.center(), std::min(r.width(), r.height()) * 0.5f, col, 40);
            break;
        case SpriteShape::Icon: DrawIcon(list, img.sprite.icon, r, col, c.w, font); break;
    }
    if (clipped) list.PopClipRect();
}

// Splits text into lines that fit maxWidth (at the given size), honouring explicit newlines.
void WrapLines(const ImFont& font, float size, const std::string& text, float maxWidth,
               std::vector<std::pair<const char*, const char*>>& lines) {
    // The pairs point into text and copy nothing, so text must stay alive and unchanged while the
    // lines are in use.
    lines.clear();
    const char* s = text.c_str();
    const char* end = s + text.size();
    while (s < end) {
        const char* nl = std::find(s, end, '\n');
        const char* lineEnd = nl;
        while (s < lineEnd) {
            // A maxWidth of 0 or less turns wrapping off, which best-fit text uses. ImGui wants a
            // scale relative to the font's own size here, hence the division.
            const char* wrap =
                maxWidth > 0 ? font.CalcWordWrapPositionA(size / font.FontSize, s, lineEnd, maxWidth) : lineEnd;
            if (wrap == s) wrap = s + 1;  // a single glyph wider than the box still shows
            lines.emplace_back(s, wrap);
            s = wrap;
            while (s < lineEnd && *s == ' ') ++s;
        }
        if (nl < end && lines.empty()) lines.emplace_back(s, s);
        // Steps over the newline; without one, s lands on end and the loop finishes.
        s = nl + (nl < end ? 1 : 0);
    }
}

// The size is settled first, then the text is wrapped, then the block is placed, because wrapping
// and line height both depend on the final size.
void DrawText(ImDrawList& list, const Text& t, const ScreenRect& r, float scale, const UiFont& font,
              std::string& scratch) {
    const float alpha = t.EffectiveAlpha();
    if (alpha <= 0.001f || t.text.empty()) return;
    // Assigned, not built: a plain text reuses the scratch buffer instead of allocating a copy each frame.
    if (t.text.find('<') != std::string::npos) scratch = Log::StripTags(t.text);
    else scratch.assign(t.text);
    float size = static_cast<float>(t.fontSize) * scale;
    ImFont* f = font.FontFor(size);
    if (!f) return;
    if (t.bestFit) {
        const float minSize = static_cast<float>(t.minFontSize) * scale;
        const ImVec2 ts = f->CalcTextSizeA(size, 1e9f, 0, scratch.c_str());
        // Shrinks in proportion: text 300 wide at size 30 in a box 200 wide goes to 20. The
        // minimum size wins over fitting.
        if (ts.x > r.width() && ts.x > 0) size = std::max(minSize, size * r.width() / ts.x);
        if (size > r.height() && r.height() > 0) size = std::max(minSize, r.height());
        f = font.FontFor(size);
    }
    // Kept between calls to reuse its memory. The pointers left in it go stale once scratch
    // changes, so WrapLines must refill it before it is read.
    static thread_local std::vector<std::pair<const char*, const char*>> lines;
    WrapLines(*f, size, scratch, t.bestFit ? 0.0f : r.width(), lines);
    const float lineH = size * 1.1f;
    const float blockH = lineH * static_cast<float>(lines.size());
    const int a = static_cast<int>(t.alignment);
    // The alignment's number is read as row * 3 + column: 5 is row 1, column 2, the middle right.
    // The enum's order must keep to this.
    const int row = a / 3, column = a % 3;
    float y = row == 0 ? r.min.y : row == 1 ? r.center().y - blockH * 0.5f : r.max.y - blockH;
    glm::vec4 c = t.color;
    c.w = alpha;
    const ImU32 col = ToColor(c);
    const ImU32 shadow = ToColor({0, 0, 0, 0.25f * alpha});
    for (auto& [b, e] : lines) {
        const ImVec2 ts = f->CalcTextSizeA(size, 1e9f, 0, b, e);
        const float x = column == 0 ? r.min.x : column == 1 ? r.center().x - ts.x * 0.5f : r.max.x - ts.x;
        const float off = std::max(1.0f, size * 0.05f);
        // The shadow goes first so that the text covers it.
        list.AddText(f, size, {x + off, y + off}, shadow, b, e);
        list.AddText(f, size, {x, y}, col, b, e);
        // Bold is a second print shifted to the right, so it needs no font of its own: at size 40
        // the shift is 1.2 pixels.
        if (t.bold) list.AddText(f, size, {x + std::max(0.6f, size * 0.03f), y}, col, b, e);
        y += lineH;
    }
}

}  // namespace

void CanvasDrawer::Draw(Scene& scene, ImDrawList& list, const UiFont& font, glm::vec2 offset, glm::vec2 size,
                        const GameObject* pressed) {
    scene.FindObjectsOfType(_canvases);
    // By sorting order, ties in scene order; an insertion sort of the few canvases takes no buffer.
    for (std::size_t i = 1; i < _canvases.size(); ++i)
        for (std::size_t j = i; j > 0 && _canvases[j]->sortingOrder < _canvases[j - 1]->sortingOrder; --j)
            std::swap(_canvases[j], _canvases[j - 1]);
    // The false sets this clip as given instead of intersecting it with the one in force.
    list.PushClipRect({offset.x, offset.y}, {offset.x + size.x, offset.y + size.y}, false);
    for (Canvas* c : _canvases) {
        if (!c->enabled()) continue;
        // Set before DrawObject, which asks the canvas for its scale and screen positions.
        c->screenSize = size;
        DrawObject(c->gameObject(), *c, list, font, offset, pressed, false);
    }
    list.PopClipRect();
}

void CanvasDrawer::DrawObject(const GameObject& go, const Canvas& canvas, ImDrawList& list, const UiFont& font,
                              glm::vec2 offset, const GameObject* pressed, bool pressedBranch) {
    // An inactive object hides its whole subtree, while a disabled component below is skipped
    // alone.
    if (!go.activeSelf()) return;
    // The flag is passed by value down the tree, so the images under a pressed button darken with
    // it while its siblings keep their look.
    pressedBranch = pressedBranch || (&go == pressed);
    const float scale = canvas.ScaleFactor();
    for (auto& comp : go.components()) {
        if (!comp->enabled() || !comp->IsAlive()) continue;
        if (auto* img = dynamic_cast<const Image*>(comp.get())) {
            DrawImage(list, *img, ToScreen(canvas, img->DrawRect(), offset), scale, pressedBranch, font);
        } else if (auto* txt = dynamic_cast<const Text*>(comp.get())) {
            DrawText(list, *txt, ToScreen(canvas, txt->DrawRect(), offset), scale, font, _scratch);
        }
    }
    // Children follow the object's own components in list order, so a later sibling paints over an
    // earlier one.
    for (Transform* child : go.transform().children())
        DrawObject(child->gameObject(), canvas, list, font, offset, pressed, pressedBranch);
}
