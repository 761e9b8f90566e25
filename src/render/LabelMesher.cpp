/*
 * Lays out each label as textured quads in world space. Build drops labels whose origin is nearer
 * than the near plane, picks the right and up axes to write along, measures the text and then
 * walks it glyph by glyph, appending six vertices per visible glyph. Offsets stay in font pixels
 * until the last step, which scales them and adds them to the label's origin. The result stays in
 * _vertices until the next Build.
 */
#include "render/LabelMesher.h"
#include <algorithm>
#include <imgui.h>
#include <imgui_internal.h>
#include "platform/Camera.h"
#include "platform/TextMesh.h"
#include "platform/Transform.h"

int LabelMesher::Build(const std::vector<const TextMesh*>& texts, const Camera& camera, const ImFont& font) {
    _vertices.clear();
    int meshed = 0;
    const glm::vec3 camRight = camera.transform().right();
    const glm::vec3 camUp = camera.transform().up();
    const glm::vec3 camPos = camera.transform().position();
    const glm::vec3 camFwd = camera.transform().forward();
    for (const TextMesh* tm : texts) {
        const glm::vec3 origin = tm->transform().position();
        if (glm::dot(origin - camPos, camFwd) < camera.nearClipPlane) continue;
        glm::vec3 right = camRight, up = camUp;
        if (!tm->billboard) {
            right = tm->transform().right();
            up = tm->transform().up();
        }
        // Glyph pixels to world units: a capital is about 0.7 of the font size.
        const float scale = tm->characterSize / (font.FontSize * 0.7f);
        const char* text = tm->text.c_str();
        const ImVec2 size = font.CalcTextSizeA(font.FontSize, 1e9f, 0.0f, text);
        // Pixel y runs down, so the offset is the share of the text height above the origin: 1
        // puts the text above it, 0 below it, and 0.5 centres it.
        float yOffset = 0.5f;
        if (tm->anchor == TextMesh::Anchor::LowerCenter) yOffset = 1.0f;
        if (tm->anchor == TextMesh::Anchor::UpperCenter) yOffset = 0.0f;
        const glm::vec2 start(-size.x * 0.5f, -size.y * yOffset);
        auto emit = [&](glm::vec2 offsetPx, glm::vec4 color) {
            float x = start.x + offsetPx.x;
            const float y0 = start.y + offsetPx.y;
            // A byte below 0x80 is its own code point; longer UTF-8 sequences advance s by the
            // length the decoder returns.
            for (const char* s = text; *s;) {
                unsigned int c = static_cast<unsigned char>(*s);
                if (c < 0x80) ++s;
                else s += ImTextCharFromUtf8(&c, s, nullptr);
                if (c == 0) break;
                const ImFontGlyph* g = font.FindGlyph(static_cast<ImWchar>(c));
                if (!g) continue;
                if (g->Visible) {
                    // Font pixels run y-down; the world's up is +y.
                    auto P = [&](float px, float py) { return origin + (right * px - up * py) * scale; };
                    const glm::vec3 a = P(x + g->X0, y0 + g->Y0), b = P(x + g->X1, y0 + g->Y0);
                    const glm::vec3 cc = P(x + g->X1, y0 + g->Y1), d = P(x + g->X0, y0 + g->Y1);
                    const glm::vec2 ua(g->U0, g->V0), ub(g->U1, g->V0), uc(g->U1, g->V1), ud(g->U0, g->V1);
                    _vertices.insert(_vertices.end(), {{a, ua, color},
                                                       {b, ub, color},
                                                       {cc, uc, color},
                                                       {a, ua, color},
                                                       {cc, uc, color},
                                                       {d, ud, color}});
                }
                // Blank glyphs such as a space emit no quad but still move the pen.
                x += g->AdvanceX;
            }
        };
        if (tm->outline) {
            // Four diagonal copies make a closed outline at half the fill of eight.
            const glm::vec4 dark(0.1f, 0.1f, 0.15f, 0.8f * tm->color.w);
            // At least one font pixel: size 50 gives 2, while sizes under 25 stay at 1.
            const float o = std::max(1.0f, font.FontSize * 0.04f);
            for (glm::vec2 off : {glm::vec2(-o, -o), glm::vec2(o, -o), glm::vec2(-o, o), glm::vec2(o, o)})
                emit(off, dark);
        }
        // The fill goes in after the outline copies, so it is drawn over them.
        emit(glm::vec2(0.0f), tm->color);
        ++meshed;
    }
    return meshed;
}
