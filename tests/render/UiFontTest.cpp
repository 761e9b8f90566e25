/*
 * Follows the game's text into an ImGui font atlas: UTF-8 strings are split into code points, a
 * UiFont collects the ones it is asked for, and Build bakes them. Glyphs have to be required
 * before Build, and a new one required afterwards marks the font dirty. A glyph the font lacks is
 * reported but does not fail the build, whereas an unreadable font file does.
 */
#include <gtest/gtest.h>
#include <imgui/imgui.h>
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/TextMesh.h"
#include "platform/ui/Text.h"
#include "render/UiFont.h"

TEST(UiFont, CodePointsOfUtf8) {
    EXPECT_EQ(UiFont::CodePoints("A雇"), (std::vector<std::uint32_t>{0x41, 0x96C7}));
    // The literal is split because a hex escape swallows every hex digit after it: written
    // together, the B would become part of the escape.
    EXPECT_EQ(UiFont::CodePoints("\xff"
                                 "B"),
              (std::vector<std::uint32_t>{0x42}))
        << "a stray byte is skipped";
    // These are the first two bytes of 雇 (E9 9B 87) without the third.
    EXPECT_EQ(UiFont::CodePoints("\xe9\x9b"), (std::vector<std::uint32_t>{})) << "a cut sequence is skipped";
}

TEST(UiFont, AtlasHoldsEveryGlyphTheGameUses) {
    UiFont font;
    Scene scene;
    scene.CreateGameObject("Label")->AddComponent<Text>()->text = "交换: 3";
    scene.CreateGameObject("Price")->AddComponent<TextMesh>()->text = "雇佣 MAX";
    EXPECT_TRUE(font.RequireScene(scene));
    EXPECT_FALSE(font.RequireScene(scene)) << "nothing new the second time";
    ImFontAtlas atlas;
    std::string error;
    ASSERT_TRUE(font.Build(atlas, error)) << error;
    EXPECT_TRUE(font.MissingGlyphs().empty());
    // Characters such as 速 and 度 stand in neither label, so UiFont has to supply them without the
    // scene. FindGlyphNoFallback returns null for an absent glyph, where FindGlyph would hide the
    // gap behind the fallback.
    for (const char* s : {"速度:", "存储量:", "交换:", "动力:", "等级 {0}", "雇佣", "MAX"})
        for (std::uint32_t cp : UiFont::CodePoints(s))
            EXPECT_NE(font.largest()->FindGlyphNoFallback(static_cast<ImWchar>(cp)), nullptr) << s;
    EXPECT_FALSE(font.dirty());
    EXPECT_TRUE(font.Require("新")) << "a new glyph asks for a rebuild";
    EXPECT_TRUE(font.dirty());
    EXPECT_LE(font.FontFor(10)->FontSize, font.FontFor(40)->FontSize);
}

TEST(UiFont, MissingGlyphsAreLoggedByName) {
    UiFont font;
    font.Require("\xee\x80\x80");  // U+E000, private use: no font has it
    ImFontAtlas atlas;
    std::string error;
    Log::Capture capture;
    ASSERT_TRUE(font.Build(atlas, error)) << error;
    EXPECT_EQ(font.MissingGlyphs(), (std::vector<std::uint32_t>{0xE000}));
    ASSERT_FALSE(capture.lines().empty());
    EXPECT_EQ(capture.lines().back().level, LogLevel::Error);
    EXPECT_NE(capture.lines().back().text.find("U+E000"), std::string::npos);
}

TEST(UiFont, AMissingFontFileIsAClearError) {
    UiFont font;
    font.path = "/nonexistent/font.ttc";
    ImFontAtlas atlas;
    std::string error;
    EXPECT_FALSE(font.Build(atlas, error));
    EXPECT_NE(error.find("/nonexistent/font.ttc"), std::string::npos);
}
