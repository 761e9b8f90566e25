/*
 * Builds the settings window in code and connects its buttons. Build creates a root that holds the
 * window component and, under it, a Visual child with the dimmed background and the card, and it
 * stores the switches and buttons in the window's fields. Start reads those fields to subscribe
 * the click handlers, so they have to be filled before it runs, and OnDestroy takes the same
 * subscriptions off. The helpers ahead of Build each make one kind of piece and nest: a switch row
 * or wide button is put together from placed nodes, painted shapes and labels.
 */
#include "screens/SettingsWindow.h"
#include <string>
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "screens/ImageToggle.h"
#include "services/OpenEmailButton.h"
#include "services/PrivacyPolicyButton.h"

namespace {

const glm::vec4 kCard{0.98f, 0.96f, 0.91f, 1.0f};
const glm::vec4 kInk{0.22f, 0.2f, 0.26f, 1.0f};
const glm::vec4 kOff{0.72f, 0.71f, 0.74f, 1.0f};
const glm::vec4 kOn{0.36f, 0.76f, 0.42f, 1.0f};
const glm::vec4 kKnob{1.0f, 1.0f, 1.0f, 1.0f};

// The anchor is a fraction of the parent's rectangle and the position is an offset from that
// point: {0.5, 1.0} with {0, -220} lies 220 below the middle of the parent's top edge.
GameObject* Node(Scene& scene, const std::string& name, Transform* parent, glm::vec2 anchor, glm::vec2 at,
                 glm::vec2 size) {
    GameObject* go = scene.CreateGameObject(name, parent);
    go->AddComponent<RectTransform>()->SetAnchorPoint(anchor, at, size);
    return go;
}

// Purely decorative shapes pass false for catchesTaps, so a tap on them is left to the face behind
// them. The sprite takes the object's name, so both knobs of a switch ask for the same name, shape
// and radius.
Image* Paint(GameObject* go, glm::vec4 colour, SpriteShape shape, float radius, bool catchesTaps) {
    Image* img = go->AddComponent<Image>();
    img->color = colour;
    img->sprite = Sprite::Named(go->name, shape, radius);
    img->raycastTarget = catchesTaps;
    return img;
}

// The label stretches over its parent, so the text box is sized through the parent node and the
// alignment works inside that box.
Text* Label(Scene& scene, Transform* parent, const std::string& text, int size, glm::vec4 colour, TextAnchor align,
            bool bold = false) {
    GameObject* go = scene.CreateGameObject("Label", parent);
    go->AddComponent<RectTransform>()->StretchToParent();
    Text* t = go->AddComponent<Text>();
    t->text = text;
    t->fontSize = size;
    t->color = colour;
    t->alignment = align;
    t->bold = bold;
    return t;
}

// One row: the name on the left, an on/off switch on the right (the green "on" face is the mark).
ImageToggle* SwitchRow(Scene& scene, Transform* card, const std::string& name, const std::string& text, float y) {
    GameObject* row = Node(scene, name, card, {0.5f, 1.0f}, {0, y}, {700, 120});
    GameObject* labelBox = Node(scene, "Name", &row->transform(), {0.0f, 0.5f}, {0, 0}, {420, 120});
    Label(scene, &labelBox->transform(), text, 54, kInk, TextAnchor::MiddleLeft);

    GameObject* sw = Node(scene, "Switch", &row->transform(), {1.0f, 0.5f}, {0, 0}, {220, 100});
    // The grey face carries the Button and is the one shape of the switch that catches taps.
    // Radius 50 is half of the 100 height, which makes the ends fully round.
    Paint(sw, kOff, SpriteShape::RoundedRectangle, 50, true);
    Button* button = sw->AddComponent<Button>();
    Paint(Node(scene, "Knob", &sw->transform(), {0.0f, 0.5f}, {10, 0}, {80, 80}), kKnob, SpriteShape::Circle, 0, false);
    GameObject* offText = Node(scene, "OffText", &sw->transform(), {1.0f, 0.5f}, {-14, 0}, {110, 80});
    Label(scene, &offText->transform(), "OFF", 34, kInk, TextAnchor::MiddleCenter, true);

    // The green face has the same 220 by 100 size and is created after the off parts, so it covers
    // them while it is active. Its knob is on the right and its text on the left, the mirror image
    // of the off face.
    GameObject* on = Node(scene, "On", &sw->transform(), {0.5f, 0.5f}, {0, 0}, {220, 100});
    Paint(on, kOn, SpriteShape::RoundedRectangle, 50, false);
    Paint(Node(scene, "Knob", &on->transform(), {1.0f, 0.5f}, {-10, 0}, {80, 80}), kKnob, SpriteShape::Circle, 0,
          false);
    GameObject* onText = Node(scene, "OnText", &on->transform(), {0.0f, 0.5f}, {14, 0}, {110, 80});
    Label(scene, &onText->transform(), "ON", 34, kKnob, TextAnchor::MiddleCenter, true);

    // The toggle sits on the same object as the button it listens to. Each row is built with
    // Active set to true; no stored setting is read here.
    ImageToggle* toggle = sw->AddComponent<ImageToggle>();
    toggle->CheckButton = button;
    toggle->CheckObject = on;
    toggle->Active = true;
    return toggle;
}

// Anchored to the card's bottom edge, so y counts upward, while the switch rows count down from
// the top. The Button is returned so that the caller can add the link's own component to the same
// object.
Button* WideButton(Scene& scene, Transform* card, const std::string& name, const std::string& text, float y,
                   glm::vec4 colour, glm::vec4 ink) {
    GameObject* go = Node(scene, name, card, {0.5f, 0.0f}, {0, y}, {640, 124});
    Paint(go, colour, SpriteShape::RoundedRectangle, 40, true);
    Label(scene, &go->transform(), text, 48, ink, TextAnchor::MiddleCenter, true);
    return go->AddComponent<Button>();
}

}  // namespace

SettingsWindow* SettingsWindow::Build(Scene& scene, Transform* canvas) {
    GameObject* root = scene.CreateGameObject("SettingsWindow", canvas);
    root->AddComponent<RectTransform>()->StretchToParent();
    auto* window = root->AddComponent<SettingsWindow>();

    GameObject* visual = scene.CreateGameObject("Visual", &root->transform());
    visual->AddComponent<RectTransform>()->StretchToParent();
    // The dimmed world behind takes the taps that miss the card.
    GameObject* dim = scene.CreateGameObject("Dim", &visual->transform());
    dim->AddComponent<RectTransform>()->StretchToParent();
    Paint(dim, {0.05f, 0.04f, 0.1f, 0.55f}, SpriteShape::Rectangle, 0, true);

    GameObject* card = Node(scene, "Card", &visual->transform(), {0.5f, 0.5f}, {0, 40}, {860, 1120});
    Paint(card, kCard, SpriteShape::RoundedRectangle, 56, true);
    Transform* c = &card->transform();
    GameObject* title = Node(scene, "Title", c, {0.5f, 1.0f}, {0, -40}, {700, 120});
    Label(scene, &title->transform(), "Settings", 72, kInk, TextAnchor::MiddleCenter, true);

    // Rows are 120 high and placed 150 apart, which leaves a gap of 30 between them.
    window->musicToggle = SwitchRow(scene, c, "Music", "Music", -220);
    window->soundsToggle = SwitchRow(scene, c, "Sounds", "Sounds", -370);
    window->hapticToggle = SwitchRow(scene, c, "Haptics", "Vibration", -520);

    Button* feedback = WideButton(scene, c, "Feedback", "Send feedback", 250, {0.3f, 0.52f, 0.9f, 1.0f}, kKnob);
    // Has to be on the button's own object, because Start finds it there with GetComponent. The
    // privacy component below follows the same rule.
    feedback->gameObject().AddComponent<OpenEmailButton>();
    window->feedbackButton = feedback;
    Button* privacy = WideButton(scene, c, "Privacy", "Privacy policy", 90, {0.86f, 0.84f, 0.8f, 1.0f}, kInk);
    privacy->gameObject().AddComponent<PrivacyPolicyButton>();
    window->privacyButton = privacy;

    GameObject* close = Node(scene, "Close", c, {1.0f, 1.0f}, {-30, -30}, {110, 110});
    Paint(close, {0.93f, 0.42f, 0.38f, 1.0f}, SpriteShape::Circle, 0, true);
    Label(scene, &close->transform(), "X", 56, kKnob, TextAnchor::MiddleCenter, true);
    window->closeButton = close->AddComponent<Button>();

    window->Visual = visual;
    // Only the Visual child is switched off; the root with the window component stays active.
    visual->SetActive(false);
    return window;
}

void SettingsWindow::Start() {
    // This handler captures the window itself, so the id is kept and OnDestroy must unsubscribe it
    // before the window is gone.
    if (Button* b = closeButton.Get()) _closeId = b->onClick.Subscribe([this] { Hide(); });
    if (Button* b = feedbackButton.Get())
        if (auto* mail = b->gameObject().GetComponent<OpenEmailButton>()) {
            // The handler holds a Ref and looks the component up at each click, so a click after
            // the component is destroyed does nothing.
            Ref<OpenEmailButton> target = mail;
            _feedbackId = b->onClick.Subscribe([target] {
                if (OpenEmailButton* m = target.Get()) m->OpenEmail();
            });
        }
    if (Button* b = privacyButton.Get())
        if (auto* page = b->gameObject().GetComponent<PrivacyPolicyButton>()) {
            Ref<PrivacyPolicyButton> target = page;
            _privacyId = b->onClick.Subscribe([target] {
                if (PrivacyPolicyButton* p = target.Get()) p->ButtonClick();
            });
        }
}

void SettingsWindow::OnDestroy() {
    // An id of 0 means Start made no subscription, for instance because the button was not set.
    // The button is looked up again because it may have been destroyed before the window.
    if (Button* b = closeButton.Get(); b && _closeId) b->onClick.Unsubscribe(_closeId);
    if (Button* b = feedbackButton.Get(); b && _feedbackId) b->onClick.Unsubscribe(_feedbackId);
    if (Button* b = privacyButton.Get(); b && _privacyId) b->onClick.Unsubscribe(_privacyId);
    PanelBase::OnDestroy();
}
