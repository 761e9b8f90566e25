/*
 * Exercises button hit testing, the canvas's choice of tap target, and what a CanvasGroup does to
 * the elements below it. UiScene builds a canvas and adds image-backed buttons whose clicks raise
 * a counter owned by the test. Taps enter through the canvas, which picks a target, while Press
 * goes straight to the button; comparing the two shows which rule refuses a click.
 */
#include <gtest/gtest.h>
#include "platform/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {

struct UiScene {
    Scene scene;
    // Both pointers refer to objects made through scene, so they are usable only while this struct
    // lives.
    GameObject* root;
    Canvas* canvas;
    UiScene() {
        root = scene.CreateGameObject("Canvas");
        canvas = root->AddComponent<Canvas>();
        root->AddComponent<RectTransform>();
    }
    GameObject* AddButton(const std::string& name, Transform* parent, Rect at, int* clicks) {
        GameObject* go = scene.CreateGameObject(name, parent);
        // Anchoring to the parent's bottom-left corner makes at.x and at.y the lower-left corner
        // of the button in the parent's units.
        go->AddComponent<RectTransform>()->SetAnchorPoint({0, 0}, {at.x, at.y}, {at.width, at.height});
        go->AddComponent<Image>();
        auto* b = go->AddComponent<Button>();
        // The handler keeps only the pointer, so the counter has to outlive every press.
        b->onClick += [clicks] { ++*clicks; };
        return go;
    }
};

TEST(Button, HitTestCoversItsRectangleEdgesIncluded) {
    UiScene ui;
    int clicks = 0;
    GameObject* go = ui.AddButton("Ok", &ui.root->transform(), {100, 100, 200, 80}, &clicks);
    Button* b = go->GetComponent<Button>();
    struct Probe {
        glm::vec2 p;
        bool inside;
    };
    // The rectangle spans 100..300 by 100..180, so its far corner (300, 180) still counts as
    // inside, while one unit beyond the left, top or right edge does not.
    for (const Probe& pr : {Probe{{100, 100}, true}, Probe{{300, 180}, true}, Probe{{200, 140}, true},
                            Probe{{99, 140}, false}, Probe{{200, 181}, false}, Probe{{301, 100}, false}})
        EXPECT_EQ(b->HitTest(pr.p), pr.inside) << pr.p.x << "," << pr.p.y;
}

TEST(Button, TapGoesToTheTopmostButtonAndSkipsInactiveOnes) {
    UiScene ui;
    int under = 0, over = 0;
    ui.AddButton("Under", &ui.root->transform(), {0, 0, 400, 400}, &under);
    GameObject* top = ui.AddButton("Over", &ui.root->transform(), {100, 100, 100, 100}, &over);

    EXPECT_TRUE(ui.canvas->TapAt({150, 150}));
    EXPECT_EQ(over, 1);
    EXPECT_EQ(under, 0);
    EXPECT_TRUE(ui.canvas->TapAt({300, 300}));
    EXPECT_EQ(under, 1);

    // With the upper button inactive, the same point must reach the lower one.
    top->SetActive(false);
    EXPECT_TRUE(ui.canvas->TapAt({150, 150}));
    EXPECT_EQ(under, 2);
    EXPECT_EQ(over, 1);
    EXPECT_FALSE(ui.canvas->TapAt({900, 900}));
}

TEST(Button, NonInteractableOrBlockedButtonsIgnorePresses) {
    UiScene ui;
    int clicks = 0;
    GameObject* go = ui.AddButton("Ok", &ui.root->transform(), {0, 0, 100, 100}, &clicks);
    Button* b = go->GetComponent<Button>();
    b->interactable = false;
    EXPECT_FALSE(b->Press());
    b->interactable = true;
    // The group sits on the canvas root, so its flags have to be inherited by the button.
    auto* group = ui.root->AddComponent<CanvasGroup>();
    group->interactable = false;
    EXPECT_FALSE(b->Press());
    group->interactable = true;
    group->blocksRaycasts = false;
    // blocksRaycasts governs only finding a target; a direct Press still succeeds.
    EXPECT_EQ(ui.canvas->TapTargetAt({50, 50}), nullptr);
    EXPECT_TRUE(b->Press());
    EXPECT_EQ(clicks, 1);
}

TEST(Button, ALabelOverAButtonDoesNotSwallowTheTap) {
    UiScene ui;
    int clicks = 0;
    GameObject* go = ui.AddButton("Ok", &ui.root->transform(), {0, 0, 100, 100}, &clicks);
    GameObject* label = ui.scene.CreateGameObject("Label", &go->transform());
    label->AddComponent<RectTransform>()->StretchToParent();
    label->AddComponent<Text>()->text = "OK";
    EXPECT_EQ(ui.canvas->TapTargetAt({50, 50}), go);
    // A raycast-target child image still routes the tap to the enclosing button.
    label->AddComponent<Image>();
    EXPECT_EQ(ui.canvas->TapTargetAt({50, 50}), go);
}

TEST(CanvasGroup, AlphaMultipliesDownTheTree) {
    UiScene ui;
    GameObject* panel = ui.scene.CreateGameObject("Panel", &ui.root->transform());
    panel->AddComponent<CanvasGroup>()->alpha = 0.5f;
    GameObject* img = ui.scene.CreateGameObject("Img", &panel->transform());
    Image* image = img->AddComponent<Image>();
    image->color = {1, 1, 1, 0.5f};
    // 0.5 from the panel's group times 0.5 from the image's colour.
    EXPECT_FLOAT_EQ(image->EffectiveAlpha(), 0.25f);
}

}  // namespace
