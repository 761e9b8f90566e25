/*
 * Checks the vertices that LabelMesher builds from text labels for one camera, using a real font.
 * Tests create labels, pass them to Mesh and read the vertices directly or through the corners
 * from Min and Max. One mesher serves several builds in a test, so each build must replace the
 * vertices of the one before.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>
#include <imgui/imgui.h>
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/TextMesh.h"
#include "render/LabelMesher.h"
#include "render/UiFont.h"

namespace {

// A camera at the origin looking down +Z and a real font atlas.
struct LabelScene : ::testing::Test {
    Scene scene;
    Camera* camera = nullptr;
    UiFont font;
    ImFontAtlas atlas;
    LabelMesher mesher;

    void SetUp() override {
        camera = scene.CreateGameObject("Camera")->AddComponent<Camera>();
        std::string error;
        // A failed assertion here keeps the test body from running, so Mesh can dereference the
        // largest font without a check.
        ASSERT_TRUE(font.Build(atlas, error)) << error;
    }
    TextMesh* Label(const std::string& text, glm::vec3 at) {
        GameObject* go = scene.CreateGameObject("Label");
        go->transform().SetPosition(at);
        auto* tm = go->AddComponent<TextMesh>();
        tm->text = text;
        return tm;
    }
    // Returns the number of labels that produced something to draw: 1 for a single label in view,
    // 0 when none is.
    int Mesh(std::vector<const TextMesh*> texts) { return mesher.Build(texts, *camera, *font.largest()); }
    glm::vec3 Min() const {
        // Starts far beyond the labels so that the first vertex replaces it. With no vertices the
        // start value comes back, so build something in view first.
        glm::vec3 m(1e9f);
        for (const auto& v : mesher.vertices()) m = glm::min(m, v.position);
        return m;
    }
    glm::vec3 Max() const {
        glm::vec3 m(-1e9f);
        for (const auto& v : mesher.vertices()) m = glm::max(m, v.position);
        return m;
    }
};

}  // namespace

TEST_F(LabelScene, TwoTrianglesPerLetterFourOutlineCopiesNothingBehindTheCamera) {
    TextMesh* plain = Label("A B", {0, 0, 5});
    plain->outline = false;
    EXPECT_EQ(Mesh({plain}), 1);
    // Two visible letters, two triangles each, three vertices per triangle: 12.
    EXPECT_EQ(mesher.vertices().size(), 12u) << "the space advances but draws nothing";

    plain->outline = true;
    Mesh({plain});
    // Each letter is now drawn five times, four outline copies and itself: 2 x 5 x 6 = 60.
    EXPECT_EQ(mesher.vertices().size(), 60u);
    const glm::vec4 dark = mesher.vertices().front().color;
    EXPECT_LT(dark.x, 0.2f) << "the outline is drawn first, under the letters";
    EXPECT_EQ(mesher.vertices().back().color, plain->color);

    TextMesh* behind = Label("A", {0, 0, -5});
    // In front of the camera but too close to it, so it is dropped like the one behind.
    TextMesh* onTheLens = Label("A", {0, 0, 0.1f});
    EXPECT_EQ(Mesh({behind, onTheLens}), 0);
    EXPECT_TRUE(mesher.vertices().empty()) << "a frame with nothing to draw keeps nothing of the last";
}

TEST_F(LabelScene, FacesTheCameraOrLiesInItsOwnPlaneAndSitsByItsAnchor) {
    TextMesh* price = Label("MAX", {2, 1, 8});
    price->characterSize = 0.5f;
    Mesh({price});
    EXPECT_FLOAT_EQ(Min().z, 8.0f) << "a billboard faces the camera";
    EXPECT_FLOAT_EQ(Max().z, 8.0f);
    EXPECT_NEAR((Min().x + Max().x) * 0.5f, 2.0f, 0.05f) << "centred on its object";
    // Letters fill only part of the character size, so heights from 0.25 to 0.75 pass.
    EXPECT_NEAR(Max().y - Min().y, 0.5f, 0.25f) << "about one character size tall";

    price->billboard = false;
    // The quarter turn moves the label's width from x onto z, so x stays at 2 and the spread
    // appears in z.
    price->transform().SetEulerAngles({0, 90, 0});
    Mesh({price});
    EXPECT_NEAR(Min().x, 2.0f, 1e-5f) << "turned a quarter about Y, the label lies across the view";
    EXPECT_NEAR(Max().x, 2.0f, 1e-5f);
    EXPECT_GT(Max().z - Min().z, 0.5f);

    // The turn about Y is still set on the transform, but the checks below read only y, which it
    // does not change.
    price->billboard = true;
    price->anchor = TextMesh::Anchor::LowerCenter;
    Mesh({price});
    EXPECT_GE(Min().y, 1.0f - 0.05f) << "lower centre: the letters stand on the point";
    price->anchor = TextMesh::Anchor::UpperCenter;
    Mesh({price});
    EXPECT_LE(Max().y, 1.0f + 0.05f) << "upper centre: the letters hang from it";
}
