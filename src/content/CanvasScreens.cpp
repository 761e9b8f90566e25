/*
 * Builds the game's panels in code from a few helpers that place a rectangle, paint it and write
 * on it. A panel has a root that carries its logic and is left active, and a Visual child that
 * starts hidden. BuildCanvasScreens makes six panels, and BuildBonusPanels adds two more.
 * FinishCanvasScreens must follow once the player exists: it gives the upgrade screens their
 * player and lifts the first six above their siblings. BuildOverlay stands apart, with its own
 * canvas for advertisements and the pop-up. Later siblings are drawn over earlier ones, so the
 * order of creation matters throughout.
 */
#include "content/CanvasScreens.h"
#include <algorithm>
#include <string>
#include "platform/Animation.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiClipAnimation.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "player/PlayerController.h"
#include "production/SlaveStorageUpgradeButton.h"
#include "production/UpgradeScreen.h"
#include "upgrades/IUpgradable.h"
#include "upgrades/UpgradeStageSettings.h"
#include "screens/AdScreen.h"
#include "screens/BannerInset.h"
#include "screens/CanvasController.h"
#include "screens/MoneyRewardPanel.h"
#include "screens/PopUpScreen.h"
#include "screens/Reward.h"
#include "screens/RewardPanel.h"
#include "screens/WelcomeBackPanel.h"
#include "services/AnimationPlayer.h"

namespace {

// Splits 0xRRGGBB into channels from 0 to 1. For example 0xF4A261 holds 244, 162 and 97, which
// become about 0.957, 0.635 and 0.380. Bits above the lowest 24 are ignored; opacity comes from
// the second argument.
glm::vec4 Hex(unsigned rgb, float a = 1.0f) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(rgb & 0xFF) / 255.0f, a};
}

// These colours are set by calls to Hex during static initialisation. Do not build screens from
// another source file's static initialiser: the order between files is unspecified, and the
// colours might still be zero.
const glm::vec4 kInk = Hex(0x1D3557);
const glm::vec4 kMuted = Hex(0x6C7A89);
const glm::vec4 kCream = Hex(0xFFF8EC);
const glm::vec4 kGreen = Hex(0x2A9D8F);
const glm::vec4 kLocked = Hex(0xB8C0CC);
const glm::vec4 kGold = Hex(0xF4A261);
const glm::vec4 kVideo = Hex(0x7B61FF);
const glm::vec4 kYellow = Hex(0xFFB703);

// anchor is a fraction of the parent, with {0, 0} at the bottom left and {1, 1} at the top right;
// pos is the offset from there, y upwards. So {1, 1} with {-20, -20} moves a widget left and down
// from the top right corner.
GameObject* Widget(Scene& scene, const std::string& name, Transform* parent, glm::vec2 anchor, glm::vec2 pos,
                   glm::vec2 size) {
    GameObject* go = scene.CreateGameObject(name, parent);
    go->AddComponent<RectTransform>()->SetAnchorPoint(anchor, pos, size);
    return go;
}

// For parts that must keep covering their parent when it changes size, such as shades and
// captions; Widget would give them a fixed size.
GameObject* Stretch(Scene& scene, const std::string& name, Transform* parent) {
    GameObject* go = scene.CreateGameObject(name, parent);
    go->AddComponent<RectTransform>()->StretchToParent();
    return go;
}

// catchesTaps is off by default so that decoration lets a tap through to the surface behind it.
// Pass true for whatever must react to taps or stop them, such as buttons and shades. The sprite
// takes the object's name, so renaming a widget renames its sprite too.
Image* Paint(GameObject* go, glm::vec4 colour, SpriteShape shape = SpriteShape::RoundedRectangle, float radius = 0,
             bool catchesTaps = false) {
    auto* img = go->AddComponent<Image>();
    img->color = colour;
    img->sprite = Sprite::Named(go->name, shape, radius);
    img->raycastTarget = catchesTaps;
    return img;
}

// Callers pass an empty text where the value is known only at run time, and store the returned
// Text in the panel that owns it.
Text* Label(Scene& scene, const std::string& name, Transform* parent, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size,
            const std::string& text, int fontSize, glm::vec4 colour, TextAnchor alignment = TextAnchor::MiddleCenter,
            bool bold = false) {
    GameObject* go = Widget(scene, name, parent, anchor, pos, size);
    auto* t = go->AddComponent<Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->color = colour;
    t->alignment = alignment;
    t->bold = bold;
    return t;
}

// The text gets an object of its own inside the parent, so it can lie over the parent's Image.
// Unlike Label, it is bold unless told otherwise and leaves the alignment at the Text default.
Text* FillLabel(Scene& scene, const std::string& name, Transform* parent, const std::string& text, int fontSize,
                glm::vec4 colour, bool bold = true) {
    GameObject* go = Stretch(scene, name, parent);
    auto* t = go->AddComponent<Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->color = colour;
    t->bold = bold;
    return t;
}

// The video sign: a right-pointing triangle.
GameObject* PlaySign(Scene& scene, Transform* parent, glm::vec2 anchor, glm::vec2 pos, float size, glm::vec4 colour) {
    GameObject* go = Widget(scene, "Play", parent, anchor, pos, {size, size});
    // Paint first gives the widget a sprite named after it; the assignment then swaps in the icon
    // and leaves the colour as set. Coins and dollar signs below are made the same way.
    Paint(go, colour, SpriteShape::Icon)->sprite = Sprite::MakeIcon("play");
    return go;
}

// A round button with a cross, for closing a panel.
Button* CloseCross(Scene& scene, Transform* parent, glm::vec2 anchor, glm::vec2 pos) {
    GameObject* go = Widget(scene, "Close", parent, anchor, pos, {110, 110});
    Paint(go, Hex(0xE76F51), SpriteShape::Circle, 0, true);
    FillLabel(scene, "X", &go->transform(), "×", 64, Hex(0xFFFFFF));
    // No handler is attached here. The upgrade screens subscribe their own, while the offers hand
    // the button to their panel as DenyButton.
    return go->AddComponent<Button>();
}

// Pops in when shown and out when hidden, through the panel's show and hide lists.
void PopAnimations(PanelBase& panel, GameObject* window) {
    // One Animation holds both clips, UiClipAnimation finds the pose for a clip by its name, and
    // two AnimationPlayers each name the clip they play. The strings "Show" and "Hide" must
    // therefore agree in all three places, or a clip would run without moving the window.
    auto* anim = window->AddComponent<Animation>();
    anim->AddClip("Show", 0.22f);
    anim->AddClip("Hide", 0.14f);
    auto* poses = window->AddComponent<UiClipAnimation>();
    poses->animation = anim;
    poses->poses = {UiClipAnimation::PopIn("Show"), UiClipAnimation::PopOut("Hide")};
    auto* show = window->AddComponent<AnimationPlayer>();
    show->animation = anim;
    show->name = "Show";
    auto* hide = window->AddComponent<AnimationPlayer>();
    hide->animation = anim;
    hide->name = "Hide";
    // Assignment replaces whatever the lists held, so animations added to a panel earlier would be
    // lost. Call this once per panel.
    panel.ShowAnimations = {show};
    panel.HideAnimations = {hide};
}

// Price badges read at a glance: green when the player can buy, grey when not.
class UpgradeCardLook : public Component {
public:
    Ref<UpgradeButton> button;
    Ref<Image> badge;
    Ref<Image> icon;
    // The badge colour while the upgrade can be bought: UpgradeCard sets the video colour for free
    // cards and green for priced ones.
    glm::vec4 on{1.0f};

    // Asks the button again in every LateUpdate, so the badge follows a change in what the player
    // can afford without subscribing to any event.
    void LateUpdate() override {
        UpgradeButton* b = button.Get();
        if (!b) return;
        if (Image* i = badge.Get()) i->color = b->CanClick() ? on : kLocked;
        // The icon takes the colour of the current upgrade stage. Until the button has an
        // upgradable, it keeps the orange it was built with.
        if (Image* i = icon.Get())
            if (const IUpgradable* o = b->UpgradableObject()) i->color = o->CurrentUpgradeSettings().UpgradeColor;
        // Two stat lines fit the card; each more makes it a line taller.
        if (RectTransform* rt = b->gameObject().GetComponent<RectTransform>()) {
            // Cast before subtracting: with an unsigned size, lines - 2 would wrap to a huge
            // number for zero or one line.
            const int lines = static_cast<int>(b->DescriptionTexts().size());
            // Four lines give 232 + 2 × 42 = 316. With two or fewer, max yields 0 and the card
            // stays at 232.
            rt->sizeDelta.y = kCardHeight + static_cast<float>(std::max(0, lines - 2)) * kLineHeight;
        }
    }
    // These repeat sizes used in UpgradeCard: 232 is the height the card is built with, 42 the
    // height of a stat line. Change them together.
    static constexpr float kCardHeight = 232, kLineHeight = 42;
};

// The window grows with the entries it lists and the offer it shows, from its bottom edge up.
class UpgradeWindowFit : public Component {
public:
    Ref<GameObject> buttons;
    Ref<GameObject> offer;
    // Tied to numbers in the builders. kTop is how far below the window's top the list begins, and
    // kSpacing is the list's own layout spacing. kOffer is the money offer's height plus its
    // distance from the foot, 178 + 36 = 214. kEmpty is one plain card, and kFoot the margin that
    // remains.
    static constexpr float kTop = 176, kSpacing = 22, kOffer = 214, kFoot = 40, kEmpty = 232;

    // Two plain cards need 2 × (232 + 22) = 508, so the window is 176 + 508 + 40 = 724 high, or
    // 938 with the offer. Card heights are set in UpgradeCardLook's own LateUpdate; if that runs
    // after this one, the window catches up a frame later.
    void LateUpdate() override {
        RectTransform* rt = gameObject().GetComponent<RectTransform>();
        GameObject* list = buttons.Get();
        if (!rt || !list) return;
        float rows = 0;
        for (Transform* child : list->transform().children()) {
            const RectTransform* card = child->gameObject().GetComponent<RectTransform>();
            // A hidden card takes no room, and a child without a RectTransform is passed over.
            if (card && child->gameObject().activeSelf()) rows += card->sizeDelta.y + kSpacing;
        }
        // An empty list keeps the space of one card, so the window does not shrink to its header.
        if (rows <= 0) rows = kEmpty;
        const GameObject* o = offer.Get();
        const bool offering = o && o->activeInHierarchy();
        rt->sizeDelta.y = kTop + rows + (offering ? kOffer : 0.0f) + kFoot;
    }
};

// One entry of an upgrade screen. Every screen uses the worker-house kind of button: its step
// stands out in green in every stat line, and a worker not hired yet reads "雇佣" over its price.
Template UpgradeCard(bool free) {
    // Returns a recipe, not a card: the screen calls it whenever it needs another entry. The
    // lambda captures free by value and nothing else, so it can outlive this call.
    return [free](Scene& scene, Transform* parent) -> GameObject* {
        GameObject* card = Widget(scene, "Card", parent, {0.5f, 1.0f}, {0, 0}, {920, 232});
        Paint(card, Hex(0xFFFFFF), SpriteShape::RoundedRectangle, 34, true);
        auto* button = card->AddComponent<SlaveStorageUpgradeButton>();
        auto* tap = card->AddComponent<Button>();
        // The handler keeps a Ref and asks it at the time of the tap, so a tap that arrives after
        // the button is gone does nothing.
        Ref<SlaveStorageUpgradeButton> self(button);
        tap->onClick.Subscribe([self] {
            if (SlaveStorageUpgradeButton* b = self.Get()) b->ButtonClick();
        });
        // The clips the button plays: a small nod while locked, a pop on a tap.
        auto* anim = card->AddComponent<Animation>();
        // The clips carry just a name and a length; the movement comes from the poses below, which
        // are matched by the same names.
        anim->AddClip("Locked", 0.35f);
        anim->AddClip("Click", 0.25f);
        auto* poses = card->AddComponent<UiClipAnimation>();
        poses->animation = anim;
        UiClipAnimation::Pose locked;
        locked.clip = "Locked";
        locked.fromScale = glm::vec3(0.98f);
        locked.ease = Ease::OutQuad;
        UiClipAnimation::Pose click;
        click.clip = "Click";
        click.fromScale = glm::vec3(0.9f);
        // OutBack runs past its end value before settling, which makes the pop. The locked nod
        // uses OutQuad, which has no overshoot, and starts at 0.98, so it barely moves.
        click.ease = Ease::OutBack;
        poses->poses = {locked, click};
        button->Anim = anim;

        GameObject* strip = Widget(scene, "Background", &card->transform(), {0.0f, 0.5f}, {0, 0}, {26, 232});
        // Widget pinned the strip to a point with a fixed height. Stretching the anchors from the
        // card's bottom to its top makes sizeDelta.y a difference from the card's height, so 0
        // means exactly as tall. The strip then grows with the card when stat lines are added.
        strip->GetComponent<RectTransform>()->anchorMax = {0.0f, 1.0f};
        strip->GetComponent<RectTransform>()->anchorMin = {0.0f, 0.0f};
        strip->GetComponent<RectTransform>()->sizeDelta = {26, 0};
        button->BackgroundImage = Paint(strip, kGreen, SpriteShape::RoundedRectangle, 13);
        GameObject* icon = Widget(scene, "Icon", &card->transform(), {0.0f, 1.0f}, {52, -52}, {128, 128});
        Image* iconImage = Paint(icon, Hex(0xF7A823), SpriteShape::Icon);
        button->IconImage = iconImage;

        // Name, level and stats are anchored to the card's top edge, so they stay in place when
        // UpgradeCardLook makes the card taller.
        button->tbUpgradeName = Label(scene, "Name", &card->transform(), {0.0f, 1.0f}, {205, -22}, {420, 62}, "", 46,
                                      kInk, TextAnchor::MiddleLeft, true);
        button->tbLevel = Label(scene, "Level", &card->transform(), {0.0f, 1.0f}, {205, -84}, {300, 44}, "", 34, kMuted,
                                TextAnchor::MiddleLeft);
        GameObject* stats = Widget(scene, "Stats", &card->transform(), {0.0f, 1.0f}, {205, -128}, {440, 90});
        stats->AddComponent<VerticalLayoutGroup>();
        button->StatsTextsContainer = stats;
        // The button makes its stat lines from this recipe. It captures nothing and uses the scene
        // and parent it is given, so it stays valid after the card is finished.
        button->StatTextTemplate = [](Scene& s, Transform* p) -> GameObject* {
            GameObject* line = Widget(s, "Stat", p, {0.5f, 1.0f}, {0, 0}, {440, 42});
            auto* t = line->AddComponent<Text>();
            t->fontSize = 34;
            t->color = kInk;
            t->alignment = TextAnchor::MiddleLeft;
            // A long stat line shrinks from 34 down to 22 at the smallest to fit its 440 units,
            // instead of running under the price.
            t->bestFit = true;
            t->minFontSize = 22;
            return line;
        };
        button->StatStepColor = kGreen;

        button->PriceTitleText = Label(scene, "PriceTitle", &card->transform(), {1.0f, 1.0f}, {-40, -26}, {250, 44},
                                       free ? "看视频" : "升级", 32, kMuted, TextAnchor::MiddleCenter);
        GameObject* price = Widget(scene, "Price", &card->transform(), {1.0f, 1.0f}, {-34, -84}, {250, 104});
        Image* badge = Paint(price, free ? kVideo : kGreen, SpriteShape::RoundedRectangle, 30);
        button->PriceImage = price;
        // A free card shows the video sign and a fixed word. There is no amount to display, so
        // tbPrice keeps its default.
        if (free) {
            PlaySign(scene, &price->transform(), {0.0f, 0.5f}, {26, 0}, 56, Hex(0xFFFFFF));
            Label(scene, "Free", &price->transform(), {1.0f, 0.5f}, {-18, 0}, {150, 90}, "免费", 46, Hex(0xFFFFFF),
                  TextAnchor::MiddleCenter, true);
        } else {
            GameObject* coin = Widget(scene, "Dollar", &price->transform(), {0.0f, 0.5f}, {16, 0}, {62, 62});
            Paint(coin, Hex(0xFFE8A3), SpriteShape::Icon)->sprite = Sprite::MakeIcon("dollar");
            button->tbPrice = Label(scene, "Amount", &price->transform(), {1.0f, 0.5f}, {-14, 0}, {160, 90}, "", 50,
                                    Hex(0xFFFFFF), TextAnchor::MiddleCenter, true);
        }
        // Occupies the same place and size as the price badge, so the two are meant to take turns.
        // The badge shows first; this one waits hidden for the button to use it at the last stage.
        GameObject* max = Widget(scene, "Max", &card->transform(), {1.0f, 1.0f}, {-34, -84}, {250, 104});
        Paint(max, kGold, SpriteShape::RoundedRectangle, 30);
        FillLabel(scene, "Text", &max->transform(), "MAX", 50, Hex(0xFFFFFF));
        max->SetActive(false);
        button->FullUpgradeImage = max;

        auto* look = card->AddComponent<UpgradeCardLook>();
        look->button = button;
        look->badge = badge;
        look->icon = iconImage;
        look->on = free ? kVideo : kGreen;
        return card;
    };
}

// The money offer at the foot of an upgrade screen: watch a video, receive the reward.
MoneyRewardPanel* BuildMoneyOffer(Scene& scene, Transform* window, Resource* dollars, const std::string& analyticsId) {
    // The height of 178 and the offset of 36 add up to UpgradeWindowFit::kOffer. Change that
    // constant too if either number changes.
    GameObject* root = Widget(scene, "MoneyReward", window, {0.5f, 0.0f}, {0, 36}, {920, 178});
    auto* panel = root->AddComponent<MoneyRewardPanel>();
    // The panel's logic sits on the root and what the player sees sits here, so hiding the offer
    // does not switch off the component that has to show it again.
    GameObject* visual = Stretch(scene, "Visual", &root->transform());
    GameObject* apply = Stretch(scene, "Apply", &visual->transform());
    // Apply fills the whole strip and takes its taps. The sign, captions and amount on top leave
    // tap catching off, so the entire strip acts as one button.
    Paint(apply, kYellow, SpriteShape::RoundedRectangle, 44, true);
    GameObject* play = Widget(scene, "Video", &apply->transform(), {0.0f, 0.5f}, {40, 0}, {104, 104});
    Paint(play, Hex(0xFFFFFF), SpriteShape::Circle);
    PlaySign(scene, &play->transform(), {0.5f, 0.5f}, {0, 0}, 60, kYellow);
    Label(scene, "Caption", &apply->transform(), {0.0f, 0.5f}, {170, 30}, {420, 56}, "看视频 领取", 40, Hex(0x7A4A00),
          TextAnchor::MiddleLeft, true);
    Label(scene, "Hint", &apply->transform(), {0.0f, 0.5f}, {170, -30}, {420, 44}, "免费美元奖励", 30, Hex(0x9A6A1E),
          TextAnchor::MiddleLeft);
    GameObject* amount = Widget(scene, "Amount", &apply->transform(), {1.0f, 0.5f}, {-30, 0}, {300, 120});
    Paint(amount, Hex(0xFFFFFF, 0.85f), SpriteShape::RoundedRectangle, 36);
    GameObject* coin = Widget(scene, "Dollar", &amount->transform(), {0.0f, 0.5f}, {18, 0}, {70, 70});
    Paint(coin, Hex(0x8ED081), SpriteShape::Icon)->sprite = Sprite::MakeIcon("dollar");
    panel->ApplyRewardText = Label(scene, "Value", &amount->transform(), {1.0f, 0.5f}, {-16, 0}, {196, 100}, "", 56,
                                   Hex(0x2D6A4F), TextAnchor::MiddleCenter, true);
    panel->ApplyButton = apply->AddComponent<Button>();
    panel->Visual = visual;
    // Placed on the root, outside Visual, so the Reward stays active when the offer is hidden.
    auto* reward = root->AddComponent<Reward>();
    reward->Type = AdType::reward_regular;
    panel->_reward = reward;
    panel->AnalyticsSettings._analyticsId = analyticsId;
    panel->RewardResource = dollars;
    // Around the player's shoulders: the notes land where the pile is carried.
    panel->spawnArea.minValueX = -0.8f;
    // The same six limits appear in BuildSuperCoinOffer. If the place where the pile is carried
    // moves, both need the new values.
    panel->spawnArea.maxValueX = 0.8f;
    panel->spawnArea.minValueY = 1.6f;
    panel->spawnArea.maxValueY = 2.2f;
    panel->spawnArea.minValueZ = -1.0f;
    panel->spawnArea.maxValueZ = -0.4f;
    visual->SetActive(false);
    return panel;
}

// The farm, bank and worker house screens are all made here and differ in name, title, accent
// colour and the analytics id of their money offer. Player is not set yet; FinishCanvasScreens
// supplies it, and the screen should not be opened before that.
UpgradeScreen* BuildUpgradeScreen(Scene& scene, Transform* canvas, const std::string& name, const std::string& title,
                                  glm::vec4 accent, Resource* dollars, const std::string& moneyAnalyticsId) {
    GameObject* root = Stretch(scene, name, canvas);
    root->AddComponent<BannerInset>();
    auto* screen = root->AddComponent<UpgradeScreen>();
    GameObject* visual = Stretch(scene, "Visual", &root->transform());
    // Taps that miss the window land on the shade, not on the world's widgets beneath.
    Paint(Stretch(scene, "Shade", &visual->transform()), Hex(0x0B1320, 0.45f), SpriteShape::Rectangle, 0, true);
    // The height of 1230 is a starting value that UpgradeWindowFit overwrites once the window is
    // shown. The anchor lies on the bottom edge, so the window grows upwards.
    GameObject* window = Widget(scene, "Window", &visual->transform(), {0.5f, 0.0f}, {0, 30}, {1000, 1230});
    Paint(window, kCream, SpriteShape::RoundedRectangle, 52, true);
    GameObject* header = Widget(scene, "Header", &window->transform(), {0.5f, 1.0f}, {0, 0}, {1000, 150});
    Paint(header, accent, SpriteShape::RoundedRectangle, 52);
    // A square strip over the lowest 50 of the header's 150 units hides its rounded lower corners,
    // so the coloured band is round at the top and straight where the list begins.
    GameObject* headerFoot = Widget(scene, "HeaderFoot", &window->transform(), {0.5f, 1.0f}, {0, -100}, {1000, 50});
    Paint(headerFoot, accent, SpriteShape::Rectangle);
    FillLabel(scene, "Title", &header->transform(), title, 60, Hex(0xFFFFFF));
    CloseCross(scene, &window->transform(), {1.0f, 1.0f}, {-20, -20})
        ->onClick.Subscribe([ref = Ref<UpgradeScreen>(screen)] {
            if (UpgradeScreen* s = ref.Get()) s->Hide();
        });
    GameObject* buttons = Widget(scene, "Buttons", &window->transform(), {0.5f, 1.0f}, {0, -176}, {920, 800});
    auto* layout = buttons->AddComponent<VerticalLayoutGroup>();
    layout->spacing = 22;
    screen->ButtonsContainer = buttons;
    // The list holds one type for now. A further button type gets its pair of templates, priced
    // and free, by being added here.
    for (UpgradeButtonType type : {UpgradeButtonType::Default}) {
        UpgradeButtonTemplate t;
        t._type = type;
        t._deafultButtonTemplate = UpgradeCard(false);
        t._freeUpgradeTemplate = UpgradeCard(true);
        screen->ButtonsTemplates.push_back(t);
    }
    // Free upgrades have their own Reward with their own ad type. The money offer below creates a
    // second one on its own root, so the two videos do not share state.
    auto* freeReward = root->AddComponent<Reward>();
    freeReward->Type = AdType::instant_unlock;
    screen->_freeUpgradeReward = freeReward;
    screen->_moneyRewardPanel = BuildMoneyOffer(scene, &window->transform(), dollars, moneyAnalyticsId);
    auto* fit = window->AddComponent<UpgradeWindowFit>();
    fit->buttons = buttons;
    // Watches the offer's Visual, because its root stays active even while the offer is hidden and
    // would make the window too tall.
    fit->offer = screen->_moneyRewardPanel->Visual;
    screen->Visual = visual;
    // Receives the window and not Visual, so the card pops while the shade behind it keeps its
    // size.
    PopAnimations(*screen, window);
    visual->SetActive(false);
    return screen;
}

// A small centred offer: a title, a line of text, the accept button and a way out.
RewardPanel* BuildOffer(Scene& scene, Transform* canvas, const std::string& name, const std::string& title,
                        const std::string& body, const std::string& accept, const std::string& decline, AdType type,
                        const std::string& analyticsId, glm::vec4 accent) {
    GameObject* root = Stretch(scene, name, canvas);
    root->AddComponent<BannerInset>();
    auto* panel = root->AddComponent<RewardPanel>();
    GameObject* visual = Stretch(scene, "Visual", &root->transform());
    Paint(Stretch(scene, "Shade", &visual->transform()), Hex(0x0B1320, 0.35f), SpriteShape::Rectangle, 0, true);
    // The decline text picks one of two layouts. With it, the window is 700 high and the accept
    // button sits at 170, leaving room for a text button below. Without it, the window is 600
    // high, accept moves down to 70 and a cross in the corner takes over.
    GameObject* window =
        Widget(scene, "Window", &visual->transform(), {0.5f, 0.5f}, {0, -80}, {900, decline.empty() ? 600.0f : 700.0f});
    Paint(window, kCream, SpriteShape::RoundedRectangle, 52, true);
    // Raised 80 units from the window's top edge, so the badge stands out above the card.
    GameObject* badge = Widget(scene, "Badge", &window->transform(), {0.5f, 1.0f}, {0, 80}, {200, 200});
    Paint(badge, accent, SpriteShape::Circle);
    PlaySign(scene, &badge->transform(), {0.5f, 0.5f}, {0, 0}, 110, Hex(0xFFFFFF));
    Label(scene, "Title", &window->transform(), {0.5f, 1.0f}, {0, -150}, {800, 80}, title, 60, kInk,
          TextAnchor::MiddleCenter, true);
    Label(scene, "Body", &window->transform(), {0.5f, 1.0f}, {0, -250}, {780, 120}, body, 40, kMuted);
    GameObject* apply =
        Widget(scene, "Apply", &window->transform(), {0.5f, 0.0f}, {0, decline.empty() ? 70.0f : 170.0f}, {640, 140});
    Paint(apply, accent, SpriteShape::RoundedRectangle, 70, true);
    PlaySign(scene, &apply->transform(), {0.0f, 0.5f}, {70, 0}, 64, Hex(0xFFFFFF));
    // Moved 40 to the right of the centre to leave space for the video sign at the button's left
    // end.
    Label(scene, "Text", &apply->transform(), {0.5f, 0.5f}, {40, 0}, {460, 120}, accept, 52, Hex(0xFFFFFF),
          TextAnchor::MiddleCenter, true);
    panel->ApplyButton = apply->AddComponent<Button>();
    if (decline.empty()) {
        panel->DenyButton = CloseCross(scene, &window->transform(), {1.0f, 1.0f}, {-20, -20});
    } else {
        GameObject* deny = Widget(scene, "Deny", &window->transform(), {0.5f, 0.0f}, {0, 50}, {400, 90});
        FillLabel(scene, "Text", &deny->transform(), decline, 40, kMuted, false);
        // Fully transparent, yet it catches taps: the decline text looks like plain words but has
        // a tap area of 400 by 90.
        Paint(deny, Hex(0xFFFFFF, 0.0f), SpriteShape::Rectangle, 0, true);
        panel->DenyButton = deny->AddComponent<Button>();
    }
    // As in the other offers, the Reward lives on the root and so is not hidden along with Visual.
    // Its type tells which kind of video this offer asks for.
    auto* reward = root->AddComponent<Reward>();
    reward->Type = type;
    panel->_reward = reward;
    panel->AnalyticsSettings._analyticsId = analyticsId;
    panel->Visual = visual;
    PopAnimations(*panel, window);
    visual->SetActive(false);
    return panel;
}

// The special coin's offer: a video pays the amount shown onto the player's pile; the cross declines.
MoneyRewardPanel* BuildSuperCoinOffer(Scene& scene, Transform* canvas, Resource* dollars) {
    // Shares BuildOffer's look but needs a MoneyRewardPanel, which pays a sum, and shows that sum
    // on the accept button where BuildOffer has a caption.
    GameObject* root = Stretch(scene, "SuperCoinRewardScreen", canvas);
    root->AddComponent<BannerInset>();
    auto* panel = root->AddComponent<MoneyRewardPanel>();
    GameObject* visual = Stretch(scene, "Visual", &root->transform());
    Paint(Stretch(scene, "Shade", &visual->transform()), Hex(0x0B1320, 0.35f), SpriteShape::Rectangle, 0, true);
    GameObject* window = Widget(scene, "Window", &visual->transform(), {0.5f, 0.5f}, {0, -80}, {900, 640});
    Paint(window, kCream, SpriteShape::RoundedRectangle, 52, true);
    GameObject* badge = Widget(scene, "Badge", &window->transform(), {0.5f, 1.0f}, {0, 80}, {200, 200});
    Paint(badge, Hex(0xFF4FA3), SpriteShape::Icon)->sprite = Sprite::MakeIcon("coin");
    Label(scene, "Title", &window->transform(), {0.5f, 1.0f}, {0, -150}, {800, 80}, "超级金币！", 60, kInk,
          TextAnchor::MiddleCenter, true);
    Label(scene, "Body", &window->transform(), {0.5f, 1.0f}, {0, -240}, {780, 100}, "看一段视频，领取美元奖励", 40,
          kMuted);
    GameObject* apply = Widget(scene, "Apply", &window->transform(), {0.5f, 0.0f}, {0, 90}, {640, 150});
    Paint(apply, kYellow, SpriteShape::RoundedRectangle, 70, true);
    PlaySign(scene, &apply->transform(), {0.0f, 0.5f}, {70, 0}, 64, Hex(0xFFFFFF));
    GameObject* dollar = Widget(scene, "Dollar", &apply->transform(), {0.5f, 0.5f}, {-40, 0}, {80, 80});
    Paint(dollar, Hex(0x8ED081), SpriteShape::Icon)->sprite = Sprite::MakeIcon("dollar");
    // Empty until the panel writes the amount; it sits to the right of the dollar icon, inside the
    // accept button.
    panel->ApplyRewardText = Label(scene, "Value", &apply->transform(), {0.5f, 0.5f}, {110, 0}, {260, 120}, "", 60,
                                   Hex(0x7A4A00), TextAnchor::MiddleCenter, true);
    panel->ApplyButton = apply->AddComponent<Button>();
    // The money offer inside an upgrade screen has no such button, because closing that screen is
    // enough. This one stands alone and needs its own way out.
    panel->DenyButton = CloseCross(scene, &window->transform(), {1.0f, 1.0f}, {-20, -20});
    auto* reward = root->AddComponent<Reward>();
    reward->Type = AdType::special_coin;
    panel->_reward = reward;
    panel->AnalyticsSettings._analyticsId = "special_coin";
    panel->RewardResource = dollars;
    // Around the player's shoulders: the notes land where the pile is carried.
    panel->spawnArea.minValueX = -0.8f;
    panel->spawnArea.maxValueX = 0.8f;
    panel->spawnArea.minValueY = 1.6f;
    panel->spawnArea.maxValueY = 2.2f;
    panel->spawnArea.minValueZ = -1.0f;
    panel->spawnArea.maxValueZ = -0.4f;
    panel->Visual = visual;
    PopAnimations(*panel, window);
    visual->SetActive(false);
    return panel;
}

// The card is as tall as the kinds it lists.
class WelcomeWindowFit : public Component {
public:
    Ref<GameObject> list;
    void LateUpdate() override {
        RectTransform* rt = gameObject().GetComponent<RectTransform>();
        const GameObject* l = list.Get();
        if (!rt || !l) return;
        // Counts the lines that are switched on, so hidden ones left in the list add no height.
        int lines = 0;
        for (const Transform* child : l->transform().children()) lines += child->gameObject().activeSelf() ? 1 : 0;
        // A line takes 78 units: 70 for itself and 8 for the list's spacing. Three lines give 520
        // + 234 = 754. An empty list counts as one line and gives 598, so the card keeps its
        // shape.
        rt->sizeDelta.y = 520.0f + 78.0f * static_cast<float>(std::max(1, lines));
    }
};

// Unlike the offers, this panel has no Reward and no BannerInset: it reports what was produced and
// covers the full canvas.
WelcomeBackPanel* BuildWelcomeBack(Scene& scene, Transform* canvas) {
    GameObject* root = Stretch(scene, "WelcomeBack", canvas);
    auto* panel = root->AddComponent<WelcomeBackPanel>();
    GameObject* visual = Stretch(scene, "Visual", &root->transform());
    // A tap anywhere closes it.
    GameObject* tap = Stretch(scene, "Tap", &visual->transform());
    Paint(tap, Hex(0x0B1320, 0.5f), SpriteShape::Rectangle, 0, true);
    panel->CloseButton = tap->AddComponent<Button>();
    GameObject* window = Widget(scene, "Window", &tap->transform(), {0.5f, 0.5f}, {0, 60}, {880, 820});
    // The card leaves tap catching off. A tap on it falls through to the full-screen button
    // behind, which is what makes the whole screen close the panel. Passing true here would leave
    // a dead area in the middle.
    Paint(window, kCream, SpriteShape::RoundedRectangle, 52);
    GameObject* sun = Widget(scene, "Coin", &window->transform(), {0.5f, 1.0f}, {0, 90}, {210, 210});
    Paint(sun, Hex(0xFFD23F), SpriteShape::Icon)->sprite = Sprite::MakeIcon("coin");
    Label(scene, "Title", &window->transform(), {0.5f, 1.0f}, {0, -140}, {800, 90}, "欢迎回来！", 66, kInk,
          TextAnchor::MiddleCenter, true);
    panel->AwayText = Label(scene, "Away", &window->transform(), {0.5f, 1.0f}, {0, -235}, {800, 60}, "", 40, kMuted);
    Label(scene, "Made", &window->transform(), {0.5f, 1.0f}, {0, -310}, {800, 56}, "矿场在你离开时挖到了：", 38, kInk);
    GameObject* list = Widget(scene, "Produced", &window->transform(), {0.5f, 1.0f}, {0, -380}, {600, 300});
    list->AddComponent<VerticalLayoutGroup>()->spacing = 8;
    panel->ProducedContainer = list;
    // Replaces the height of 820 given above as soon as the panel is shown.
    window->AddComponent<WelcomeWindowFit>()->list = list;
    panel->ProducedLineTemplate = [](Scene& s, Transform* p) -> GameObject* {
        // The height of 70 is part of the 78 per line in WelcomeWindowFit, so change both
        // together.
        GameObject* line = Widget(s, "Line", p, {0.5f, 1.0f}, {0, 0}, {600, 70});
        Paint(line, Hex(0xFFFFFF), SpriteShape::RoundedRectangle, 35);
        auto* t = FillLabel(s, "Text", &line->transform(), "", 46, kGreen);
        t->alignment = TextAnchor::MiddleCenter;
        return line;
    };
    Label(scene, "Hint", &window->transform(), {0.5f, 0.0f}, {0, 50}, {800, 50}, "已放进矿场的托盘 · 点击继续", 32,
          kMuted);
    panel->Visual = visual;
    PopAnimations(*panel, window);
    visual->SetActive(false);
    return panel;
}

}  // namespace

// Creates the panels without a player, so it can run before one exists. Keep the returned struct:
// FinishCanvasScreens needs it.
CanvasScreens BuildCanvasScreens(Scene& scene, Transform* canvas, CanvasController& controller, Resource* dollars) {
    CanvasScreens s;
    s.farm = BuildUpgradeScreen(scene, canvas, "FarmUpgradeScreen", "矿场升级", Hex(0x2A9D8F), dollars, "farm_money");
    s.bank = BuildUpgradeScreen(scene, canvas, "BankUpgradeScreen", "银行升级", Hex(0xE9724C), dollars, "bank_money");
    s.workerHouse = BuildUpgradeScreen(scene, canvas, "WorkerHouseUpgradeScreen", "工人宿舍", Hex(0x577590), dollars,
                                       "slave_house_money");
    s.miningBoost = BuildOffer(scene, canvas, "MiningBoostScreen", "挖矿加速", "看一段视频，这座矿场会挖得更快", "加速",
                               "不用了", AdType::mine_boost, "mining_boost", kVideo);
    s.door = BuildOffer(scene, canvas, "DoorRewardScreen", "差一点就够了！", "看一段视频，免费打开这扇门", "免费开门",
                        "", AdType::instant_unlock, "door_unlock", kGreen);
    s.welcomeBack = BuildWelcomeBack(scene, canvas);

    // Four of the six panels go to the controller. The door offer and the welcome panel are
    // reachable only through the returned struct, so the caller has to pass them on to whoever
    // shows them.
    controller.farmUpgradeScreen = s.farm;
    controller.bankUpgradeScreen = s.bank;
    controller.slaveStorageUpgradeScreen = s.workerHouse;
    controller.miningBoostScreen = s.miningBoost;
    return s;
}

// Call it after the other widgets of the canvas have been added; anything added later would be
// drawn over these panels again. Missing screens are skipped.
void FinishCanvasScreens(const CanvasScreens& screens, PlayerController* player) {
    for (UpgradeScreen* screen : {screens.farm, screens.bank, screens.workerHouse})
        if (screen) screen->Player = player;
    // The list type is spelled out because the pointers have different classes and the compiler
    // could not deduce a common one. Each panel in turn becomes the last sibling, so the final
    // order is that of the list, with the welcome panel on top.
    for (PanelBase* panel : std::initializer_list<PanelBase*>{screens.farm, screens.bank, screens.workerHouse,
                                                              screens.miningBoost, screens.door, screens.welcomeBack})
        if (panel) panel->transform().SetAsLastSibling();
}

// FinishCanvasScreens does not touch these two, so their place in the drawing order depends on
// when this is called: before it they end up beneath the other panels, after it above them.
BonusPanels BuildBonusPanels(Scene& scene, Transform* canvas, CanvasController& controller, Resource* dollars) {
    BonusPanels p;
    p.powerCut = BuildOffer(scene, canvas, "ElectricityProblemScreen", "停电了！", "看一段视频，所有矿场都会挖得更快",
                            "加速", "不用了", AdType::electricity_problem, "electricity_problem", kGold);
    p.superCoin = BuildSuperCoinOffer(scene, canvas, dollars);
    // Unlike the door and welcome panels, both of these are handed to the controller as well as
    // returned.
    controller.electricityProblemScreen = p.powerCut;
    controller.superCoinRewardScreen = p.superCoin;
    return p;
}

// Returns nothing: the AdScreen and PopUpScreen components keep the references to their own parts.
// The pop-up is created second, so it is drawn over a running advertisement.
void BuildOverlay(Scene& scene) {
    GameObject* overlayGo = scene.CreateGameObject("Overlay");
    // The high order puts this canvas above others with a lower one, so advertisements and
    // messages cover the open panels.
    overlayGo->AddComponent<Canvas>()->sortingOrder = 100;

    GameObject* adGo = Stretch(scene, "AdScreen", &overlayGo->transform());
    auto* ad = adGo->AddComponent<AdScreen>();
    GameObject* visual = Stretch(scene, "Visual", &adGo->transform());
    // Opaque and catching taps across the whole screen, so nothing beneath can be seen or pressed
    // while the advertisement runs.
    Paint(visual, Hex(0x14213D), SpriteShape::Rectangle, 0, true);
    // The advertisement itself: a made-up game of our own, drawn with the canvas's shapes.
    GameObject* art = Widget(scene, "Creative", &visual->transform(), {0.5f, 0.5f}, {0, 60}, {940, 1240});
    Paint(art, Hex(0x3A86FF), SpriteShape::RoundedRectangle, 60);
    // Positions are offsets from the centre of the picture. Rows further down are drawn over
    // earlier ones where coins overlap, and a new row is enough to add a coin.
    const struct {
        glm::vec2 at;
        float size;
        unsigned colour;
    } coins[] = {{{-300, 380}, 180, 0xFFD23F}, {{250, 440}, 140, 0xF7A823},  {{-120, 170}, 220, 0xFFE066},
                 {{290, 160}, 120, 0xFFB703},  {{-330, -40}, 110, 0xF7A823}, {{110, -60}, 160, 0xFFD23F}};
    for (const auto& c : coins) {
        GameObject* coin = Widget(scene, "Coin", &art->transform(), {0.5f, 0.5f}, c.at, {c.size, c.size});
        Paint(coin, Hex(c.colour), SpriteShape::Icon)->sprite = Sprite::MakeIcon("coin");
    }
    Label(scene, "Name", &art->transform(), {0.5f, 0.5f}, {0, -250}, {860, 110}, "金币农场", 96, Hex(0xFFFFFF),
          TextAnchor::MiddleCenter, true);
    Label(scene, "Tagline", &art->transform(), {0.5f, 0.5f}, {0, -360}, {860, 70}, "种下金币，收获财富", 48,
          Hex(0xDDE7FF));
    // Part of the picture: it looks like a button but has no Button component, and so does the one
    // on the banner.
    GameObject* cta = Widget(scene, "Install", &art->transform(), {0.5f, 0.0f}, {0, 70}, {560, 130});
    Paint(cta, Hex(0x06D6A0), SpriteShape::RoundedRectangle, 65);
    FillLabel(scene, "Text", &cta->transform(), "立即试玩", 56, Hex(0xFFFFFF));
    ad->Kind = Label(scene, "Kind", &visual->transform(), {0.5f, 1.0f}, {0, -70}, {620, 70}, "", 40, Hex(0xFFFFFF));
    GameObject* timer = Widget(scene, "Countdown", &visual->transform(), {1.0f, 1.0f}, {-40, -40}, {120, 120});
    Paint(timer, Hex(0xFFFFFF, 0.18f), SpriteShape::Circle);
    ad->Countdown = FillLabel(scene, "Seconds", &timer->transform(), "", 56, Hex(0xFFFFFF));
    // Placed in the top left corner, opposite the countdown, so the two do not overlap.
    GameObject* close = Widget(scene, "Close", &visual->transform(), {0.0f, 1.0f}, {40, -40}, {120, 120});
    Paint(close, Hex(0xFFFFFF, 0.18f), SpriteShape::Circle, 0, true);
    FillLabel(scene, "X", &close->transform(), "×", 70, Hex(0xFFFFFF));
    ad->CloseButton = close->AddComponent<Button>();
    GameObject* track = Widget(scene, "Track", &visual->transform(), {0.5f, 0.0f}, {0, 90}, {940, 16});
    Paint(track, Hex(0xFFFFFF, 0.2f), SpriteShape::RoundedRectangle, 8);
    GameObject* bar = Stretch(scene, "Progress", &track->transform());
    Image* progress = Paint(bar, Hex(0xFFD23F), SpriteShape::RoundedRectangle, 8);
    // A filled image shows the share given by fillAmount, from 0 for empty to 1 for the full
    // track. AdScreen can move the bar through that one number without resizing anything.
    progress->type = Image::Type::Filled;
    progress->fillMethod = Image::FillMethod::Horizontal;
    progress->fillAmount = 0;
    ad->Progress = progress;
    ad->Visual = visual;

    // The banner strip along the bottom edge (what the panels keep clear of).
    GameObject* banner = Widget(scene, "Banner", &adGo->transform(), {0.5f, 0.0f}, {0, 0}, {1080, 150});
    // The banner hangs from the ad screen's root and not from Visual, so it can be shown while no
    // full-screen advertisement is running. It catches taps to keep them from reaching the game
    // underneath.
    Paint(banner, Hex(0xFFFFFF), SpriteShape::Rectangle, 0, true);
    GameObject* tag = Widget(scene, "Tag", &banner->transform(), {0.0f, 1.0f}, {12, -12}, {70, 40});
    Paint(tag, Hex(0xF4A261), SpriteShape::RoundedRectangle, 8);
    FillLabel(scene, "Text", &tag->transform(), "AD", 26, Hex(0xFFFFFF));
    GameObject* bannerIcon = Widget(scene, "Icon", &banner->transform(), {0.0f, 0.5f}, {110, 0}, {104, 104});
    Paint(bannerIcon, Hex(0xFFD23F), SpriteShape::Icon)->sprite = Sprite::MakeIcon("coin");
    Label(scene, "Text", &banner->transform(), {0.0f, 0.5f}, {240, 0}, {560, 100}, "金币农场 · 种下金币，收获财富", 38,
          kInk, TextAnchor::MiddleLeft);
    GameObject* get = Widget(scene, "Get", &banner->transform(), {1.0f, 0.5f}, {-30, 0}, {200, 90});
    Paint(get, Hex(0x06D6A0), SpriteShape::RoundedRectangle, 45);
    FillLabel(scene, "Text", &get->transform(), "试玩", 40, Hex(0xFFFFFF));
    banner->SetActive(false);
    ad->Banner = banner;
    visual->SetActive(false);

    GameObject* popGo = Stretch(scene, "PopUp", &overlayGo->transform());
    auto* pop = popGo->AddComponent<PopUpScreen>();
    GameObject* popVisual = Stretch(scene, "Visual", &popGo->transform());
    // The half-transparent shade stops taps for everything below but has no button of its own.
    // Unlike the welcome panel, the pop-up therefore does not close on a tap beside the card; the
    // player has to press OK.
    Paint(popVisual, Hex(0x0B1320, 0.55f), SpriteShape::Rectangle, 0, true);
    GameObject* window = Widget(scene, "Window", &popVisual->transform(), {0.5f, 0.5f}, {0, 0}, {860, 560});
    Paint(window, kCream, SpriteShape::RoundedRectangle, 48);
    // Empty here because the same window serves for different messages.
    pop->Body = Label(scene, "Body", &window->transform(), {0.5f, 1.0f}, {0, -60}, {760, 260}, "", 44, kInk);
    GameObject* ok = Widget(scene, "Ok", &window->transform(), {0.5f, 0.0f}, {0, 60}, {420, 130});
    Paint(ok, kGreen, SpriteShape::RoundedRectangle, 65, true);
    FillLabel(scene, "Text", &ok->transform(), "好的", 52, Hex(0xFFFFFF));
    pop->OkButton = ok->AddComponent<Button>();
    pop->Visual = popVisual;
    popVisual->SetActive(false);
}
