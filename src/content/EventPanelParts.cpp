/*
 * Builds the small canvas pieces that panels are nested from: a placed rect comes first, and
 * images, texts or buttons are added to it or hung under it. Nothing is kept here, so a caller
 * stores the returned pointers it wants to wire up or change later.
 */
#include "content/EventPanelParts.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

namespace EventPanelParts {

GameObject* Widget(Scene& scene, const std::string& name, Transform* parent, glm::vec2 anchor, glm::vec2 pos,
                   glm::vec2 size) {
    GameObject* go = scene.CreateGameObject(name, parent);
    go->AddComponent<RectTransform>()->SetAnchorPoint(anchor, pos, size);
    return go;
}

Image* Panel(GameObject* go, glm::vec4 color) {
    Image* img = go->AddComponent<Image>();
    img->color = color;
    img->sprite = Sprite::Named("panel", SpriteShape::RoundedRectangle, 40);
    return img;
}

// The text stretches over its parent's rect, so a caption is placed and sized by making a Widget
// for it and labelling that.
Text* Label(Scene& scene, Transform* parent, const std::string& text, int size, glm::vec4 color) {
    GameObject* go = scene.CreateGameObject("Label", parent);
    go->AddComponent<RectTransform>()->StretchToParent();
    Text* t = go->AddComponent<Text>();
    t->text = text;
    t->fontSize = size;
    t->color = color;
    t->bold = true;
    return t;
}

Button* MakeButton(Scene& scene, const std::string& name, Transform* parent, glm::vec2 pos, glm::vec2 size,
                   glm::vec4 color) {
    GameObject* go = Widget(scene, name, parent, {0.5f, 0.5f}, pos, size);
    Image* img = go->AddComponent<Image>();
    img->color = color;
    img->sprite = Sprite::Named("button", SpriteShape::RoundedRectangle, 34);
    return go->AddComponent<Button>();
}

GameObject* AdMark(Scene& scene, Transform* button) {
    GameObject* mark = Widget(scene, "AdMark", button, {1, 1}, {-18, -18}, {64, 64});
    Image* img = mark->AddComponent<Image>();
    img->color = {1, 0.85f, 0.2f, 1};
    img->sprite = Sprite::Named("ad", SpriteShape::Circle);
    // The mark covers a corner of the button, so its disc is left out of pointer hits and a press
    // there can still reach the button.
    img->raycastTarget = false;
    Label(scene, &mark->transform(), "AD", 24, {0.2f, 0.15f, 0.05f, 1});
    return mark;
}

}  // namespace EventPanelParts
