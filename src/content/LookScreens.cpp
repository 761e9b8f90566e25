/*
 * Builds in code the screen for choosing a look and the decoration window with its four tabbed
 * pages, and connects them to the player, the skins and the rooms. Build is the entry; the helpers
 * above it create the objects, fill in the fields that the screens' own classes work with, and
 * attach tap handlers. Handlers hold a Ref and test it on each tap, so they do nothing once it
 * gives null. Three small components then poll the game's state in LateUpdate and recolour cards,
 * swatches and tabs, so nobody has to notify them of a change.
 */
#include "content/LookScreens.h"
#include <algorithm>
#include <string>
#include <type_traits>
#include "content/LookTemplates.h"
#include "content/Prop.h"
#include "platform/Animation.h"
#include "platform/Material.h"
#include "platform/MeshRenderer.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiClipAnimation.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "player/DecorationPlayerPage.h"
#include "player/DecorationWindow.h"
#include "player/MoveCCModule.h"
#include "player/MultiColumnJointStack.h"
#include "player/PlayerController.h"
#include "player/SelectButton.h"
#include "player/SelectButtonsGroup.h"
#include "player/SelectGenderScreen.h"
#include "player/Skin.h"
#include "player/SkinManager.h"
#include "player/SkinStage.h"
#include "production/EnviromentUpgradeButton.h"
#include "production/EnvironmentPage.h"
#include "production/PlayerUpgradeButton.h"
#include "production/UpgradeScreen.h"
#include "screens/BannerInset.h"
#include "screens/CanvasController.h"
#include "screens/Reward.h"
#include "services/AnimationPlayer.h"
#include "upgrades/IUpgradable.h"
#include "upgrades/UpgradeStageSettings.h"
#include "world/Chunk.h"
#include "world/ColorizeObject.h"

namespace {

// The RectTransform is added here, so callers must not add a second one; they reach the object
// through the returned pointer.
RectTransform* Widget(Scene& scene, const std::string& name, Transform* parent, glm::vec2 anchor, glm::vec2 pos,
                      glm::vec2 size) {
    GameObject* go = scene.CreateGameObject(name, parent);
    auto* rt = go->AddComponent<RectTransform>();
    rt->SetAnchorPoint(anchor, pos, size);
    return rt;
}

// Labels come out bold and centred. Callers that want something else change the returned Text
// afterwards.
Text* Label(Scene& scene, const std::string& name, Transform* parent, const std::string& text, int size,
            glm::vec2 anchor, glm::vec2 pos, glm::vec2 box, glm::vec4 colour = Hex(0xFFFFFF)) {
    RectTransform* rt = Widget(scene, name, parent, anchor, pos, box);
    auto* t = rt->gameObject().AddComponent<Text>();
    t->text = text;
    t->fontSize = size;
    t->bold = true;
    t->color = colour;
    t->alignment = TextAnchor::MiddleCenter;
    return t;
}

// A rounded, coloured button with a label; returns the button.
Button* MakeButton(Scene& scene, const std::string& name, Transform* parent, glm::vec2 anchor, glm::vec2 pos,
                   glm::vec2 size, glm::vec4 colour, const std::string& text, int fontSize = 48) {
    RectTransform* rt = Widget(scene, name, parent, anchor, pos, size);
    auto* img = rt->gameObject().AddComponent<Image>();
    img->sprite = Sprite::Named("button", SpriteShape::RoundedRectangle, 30);
    img->color = colour;
    auto* b = rt->gameObject().AddComponent<Button>();
    // With an empty text no Label child is made; the colour buttons use this and get swatches
    // instead.
    if (!text.empty()) Label(scene, "Label", &rt->transform(), text, fontSize, {0.5f, 0.5f}, {0, 0}, size);
    return b;
}

// Contents go under this child, which starts hidden, while the panel's own object stays active. It
// must be called before anything is added to the panel, since its result is the parent to build
// under.
GameObject* PanelVisual(Scene& scene, PanelBase& panel) {
    GameObject* visual = scene.CreateGameObject("Visual", &panel.transform());
    visual->AddComponent<RectTransform>()->StretchToParent();
    visual->SetActive(false);
    panel.Visual = visual;
    return visual;
}

template <typename T>
T* Panel(Scene& scene, const std::string& name, Transform* parent) {
    GameObject* go = scene.CreateGameObject(name, parent);
    go->AddComponent<RectTransform>()->StretchToParent();
    return go->AddComponent<T>();
}

SelectGenderScreen* BuildSelectScreen(Scene& scene, Transform& canvas, SkinManager* skins) {
    auto* screen = Panel<SelectGenderScreen>(scene, "SelectGenderScreen", &canvas);
    Transform* v = &PanelVisual(scene, *screen)->transform();
    Label(scene, "Title", v, "Choose your look", 72, {0.5f, 1}, {0, -220}, {1000, 110}, Hex(0x1D3557));
    // A tap area over each figure of the display row.
    for (int i = 0; i < LookTemplates::kLooks; ++i) {
        // Without a skin manager the screen is still built; its tap areas then hold a null Ref and
        // do nothing.
        Skin* look = skins ? skins->SkinAt(i) : nullptr;
        // Spot i holds look i on a first start.
        const float x = 167.0f * LookTemplates::kRowX[i];
        RectTransform* area = Widget(scene, "Look" + std::to_string(i), v, {0.5f, 0.5f}, {x, 0}, {220, 300});
        // An alpha of 0.01 gives the button an Image to be tapped on while the figure behind it
        // stays visible.
        area->gameObject().AddComponent<Image>()->color = Hex(0xFFFFFF, 0.01f);
        auto* b = area->gameObject().AddComponent<Button>();
        Label(scene, "Name", &area->transform(), LookTemplates::Name(i), 44, {0.5f, 0}, {0, -50}, {230, 60},
              Hex(0x1D3557));
        Ref<Skin> ref(look);
        b->onClick += [ref] {
            if (Skin* s = ref.Get()) s->ClickHandler();
        };
    }
    Ref<SelectGenderScreen> self(screen);
    // The arrows and the confirm button stand clear of the banner strip at the foot.
    Button* left = MakeButton(scene, "Left", v, {0.5f, 0}, {-330, 450}, {150, 150}, Hex(0x457B9D), "<", 80);
    left->onClick += [self] {
        if (SelectGenderScreen* s = self.Get()) s->LeftClickHandler();
    };
    Button* right = MakeButton(scene, "Right", v, {0.5f, 0}, {330, 450}, {150, 150}, Hex(0x457B9D), ">", 80);
    right->onClick += [self] {
        if (SelectGenderScreen* s = self.Get()) s->RightClickHandler();
    };
    Label(scene, "ColourHint", v, "colour", 44, {0.5f, 0}, {0, 450}, {400, 80}, Hex(0x1D3557));
    Button* select = MakeButton(scene, "Select", v, {0.5f, 0}, {0, 270}, {460, 140}, Hex(0x2A9D8F), "PLAY", 64);
    select->onClick += [self] {
        if (SelectGenderScreen* s = self.Get()) s->SelectClickHandler();
    };
    // Hidden at first; the screen receives the object below so that it can show it.
    select->gameObject().SetActive(false);
    screen->selectButton = &select->gameObject();
    return screen;
}

const glm::vec4 kInk = Hex(0x1D3557);
const glm::vec4 kMuted = Hex(0x6C7A89);
const glm::vec4 kBuy = Hex(0x2A9D8F);
const glm::vec4 kCannot = Hex(0xB8C0CC);
const glm::vec4 kVideo = Hex(0x7B61FF);
const glm::vec4 kTabOn = Hex(0xE76F51);
const glm::vec4 kTabOff = Hex(0x3D5A80);
constexpr float kCardHeight = 150;
// A room's chain has this many levels; the pips under a room card count them.
constexpr int kLookLevels = 4;

// The sprite is named after the game object. Tap catching is off unless asked for, so that icons
// and badges lying over a card do not take the tap meant for the card.
Image* Paint(GameObject& go, glm::vec4 colour, SpriteShape shape, float radius, bool catchesTaps = false) {
    auto* img = go.AddComponent<Image>();
    img->sprite = Sprite::Named(go.name, shape, radius);
    img->color = colour;
    img->raycastTarget = catchesTaps;
    return img;
}

// A card's price badge reads at a glance (green when it can be bought, grey when not), and a room
// card's pips show how far its chain has come.
class DecorationCardLook : public Component {
public:
    Ref<UpgradeButton> button;
    // The price badge's picture, recoloured every frame, so a colour set on it elsewhere does not
    // last.
    Ref<Image> badge;
    glm::vec4 on{1.0f};
    // Filled for room cards only; on player cards it stays empty and the loop below has nothing to
    // do.
    std::vector<Ref<Image>> pips;

    void LateUpdate() override {
        const UpgradeButton* b = button.Get();
        if (!b) return;
        if (Image* i = badge.Get()) i->color = b->CanClick() ? on : kCannot;
        const IUpgradable* o = b->UpgradableObject();
        // Levels count from zero, so level 1 lights pips 0 and 1. With no object behind the
        // button, the first pip lights in the muted colour.
        const int level = o ? o->CurrentLevel() : 0;
        const glm::vec4 lit = o ? o->CurrentUpgradeSettings().UpgradeColor : kMuted;
        for (std::size_t k = 0; k < pips.size(); ++k)
            if (Image* i = pips[k].Get()) i->color = static_cast<int>(k) <= level ? lit : Hex(0xDDE2E8);
    }
};

// One entry of a decoration page: the upgrade's colour round its icon, its name and level, the
// player's stat (player cards) or the chain's progress (room cards), and the price badge.
template <typename B>
Template DecorationCard(bool free) {
    // Only the free flag is captured; everything else is made anew for each card, so one template
    // can serve a whole page.
    return [free](Scene& scene, Transform* parent) -> GameObject* {
        RectTransform* rt = Widget(scene, "Card", parent, {0.5f, 1}, {0, 0}, {960, kCardHeight});
        GameObject* card = &rt->gameObject();
        // The card's background is the one part that catches taps, which makes its whole area the
        // button.
        Paint(*card, Hex(0xFFFFFF), SpriteShape::RoundedRectangle, 30, true);
        auto* button = card->AddComponent<B>();
        auto* tap = card->AddComponent<Button>();
        Ref<B> self(button);
        tap->onClick += [self] {
            if (B* b = self.Get()) b->ButtonClick();
        };
        // The clips the button plays: a small nod while locked, a pop on a tap.
        auto* anim = card->AddComponent<Animation>();
        // The animation itself knows just a name and a length. UiClipAnimation supplies the
        // movement, and finds it by clip name, so the names here and in the poses must match.
        anim->AddClip("Locked", 0.35f);
        anim->AddClip("Click", 0.25f);
        auto* poses = card->AddComponent<UiClipAnimation>();
        poses->animation = anim;
        UiClipAnimation::Pose locked;
        locked.clip = "Locked";
        locked.fromScale = glm::vec3(0.98f);
        UiClipAnimation::Pose click;
        click.clip = "Click";
        click.fromScale = glm::vec3(0.9f);
        // Runs a little past full size before settling, which gives the pop.
        click.ease = Ease::OutBack;
        poses->poses = {locked, click};
        button->Anim = anim;

        RectTransform* ring = Widget(scene, "Background", &rt->transform(), {0, 0.5f}, {24, 0}, {116, 116});
        button->BackgroundImage = Paint(ring->gameObject(), kBuy, SpriteShape::Circle, 0);
        RectTransform* icon = Widget(scene, "Icon", &ring->transform(), {0.5f, 0.5f}, {0, 0}, {88, 88});
        button->IconImage = Paint(icon->gameObject(), Hex(0xFFFFFF), SpriteShape::Icon, 0);

        button->tbUpgradeName = Label(scene, "Name", &rt->transform(), "", 46, {0, 1}, {164, -16}, {420, 62}, kInk);
        button->tbUpgradeName->alignment = TextAnchor::MiddleLeft;
        button->tbLevel = Label(scene, "Level", &rt->transform(), "", 32, {0, 1}, {164, -86}, {170, 46}, kMuted);
        button->tbLevel->alignment = TextAnchor::MiddleLeft;
        button->tbLevel->bold = false;
        auto* look = card->AddComponent<DecorationCardLook>();
        // Decided at compile time: the branch not taken is not instantiated, so the stat fields
        // need to exist only on PlayerUpgradeButton.
        if constexpr (std::is_same_v<B, PlayerUpgradeButton>) {
            button->tbUpgradePercent =
                Label(scene, "Stat", &rt->transform(), "", 36, {0, 1}, {330, -86}, {110, 46}, kInk);
            button->tbUpgradePercent->alignment = TextAnchor::MiddleRight;
            button->tbAdditionalPercent =
                Label(scene, "Step", &rt->transform(), "", 34, {0, 1}, {452, -86}, {140, 46}, kBuy);
            button->tbAdditionalPercent->alignment = TextAnchor::MiddleLeft;
        } else {
            for (int k = 0; k < kLookLevels; ++k) {
                // The pips start at 340, 386, 432 and 478 and are 34 wide, so they take the space
                // that the stat texts use on player cards.
                RectTransform* pip = Widget(scene, "Pip" + std::to_string(k), &rt->transform(), {0, 1},
                                            {340.0f + 46.0f * static_cast<float>(k), -98}, {34, 22});
                look->pips.emplace_back(Paint(pip->gameObject(), Hex(0xDDE2E8), SpriteShape::RoundedRectangle, 11));
            }
        }
        // Room cards take no stat lines; the container is there for any that come.
        RectTransform* stats = Widget(scene, "Stats", &rt->transform(), {0, 0}, {164, 4}, {420, 4});
        button->StatsTextsContainer = &stats->gameObject();

        RectTransform* price = Widget(scene, "Price", &rt->transform(), {1, 0.5f}, {-26, 0}, {270, 104});
        Image* badge = Paint(price->gameObject(), free ? kVideo : kBuy, SpriteShape::RoundedRectangle, 30);
        button->PriceImage = &price->gameObject();
        // A free card shows a play icon and a fixed word, and leaves tbPrice unset; the paid card
        // fills it with the amount label.
        if (free) {
            RectTransform* play = Widget(scene, "Play", &price->transform(), {0, 0.5f}, {24, 0}, {56, 56});
            Paint(play->gameObject(), Hex(0xFFFFFF), SpriteShape::Icon, 0)->sprite = Sprite::MakeIcon("play");
            Label(scene, "Free", &price->transform(), "免费", 46, {1, 0.5f}, {-24, 0}, {160, 90});
        } else {
            RectTransform* coin = Widget(scene, "Dollar", &price->transform(), {0, 0.5f}, {16, 0}, {62, 62});
            Paint(coin->gameObject(), Hex(0xFFE8A3), SpriteShape::Icon, 0)->sprite = Sprite::MakeIcon("dollar");
            button->tbPrice = Label(scene, "Amount", &price->transform(), "", 50, {1, 0.5f}, {-14, 0}, {176, 90});
        }
        // Has the same place and size as the price badge, so only one of the two should be
        // visible. It starts hidden, and the button holds both objects in order to swap them.
        RectTransform* max = Widget(scene, "Max", &rt->transform(), {1, 0.5f}, {-26, 0}, {270, 104});
        Paint(max->gameObject(), Hex(0xF4A261), SpriteShape::RoundedRectangle, 30);
        Label(scene, "Text", &max->transform(), "MAX", 50, {0.5f, 0.5f}, {0, 0}, {270, 104});
        max->gameObject().SetActive(false);
        button->FullUpgradeImage = &max->gameObject();

        look->button = Ref<UpgradeButton>(button);
        look->badge = badge;
        // The same colour the badge was painted with, so the first LateUpdate of a card that can
        // be bought changes nothing visible.
        look->on = free ? kVideo : kBuy;
        return card;
    };
}

// A page of upgrade cards in the window's middle, paid from the player's wallet. The cards are made
// under Visual/Buttons as Button0, Button1, … in the objects' order.
template <typename Page, typename Card>
Page* BuildUpgradePage(Scene& scene, Transform* window, const std::string& name, PlayerController& player) {
    // Page and Card are separate parameters because the player page and the room pages differ in
    // both, yet share this layout.
    auto* page = Panel<Page>(scene, name, window);
    Transform* v = &PanelVisual(scene, *page)->transform();
    page->Player = Ref<Component>(&player);
    // Room for three cards and the two gaps between them: 3 · 150 + 2 · 18 = 486. The 18 is the
    // spacing set on the next line, so the two change together.
    RectTransform* list = Widget(scene, "Buttons", v, {0.5f, 0}, {0, 150}, {960, 3 * kCardHeight + 2 * 18});
    list->gameObject().AddComponent<VerticalLayoutGroup>()->spacing = 18;
    page->ButtonsContainer = &list->gameObject();
    // Registers the paid and the free look of one button type. No card is made here; the page gets
    // the templates and the container to put them in.
    UpgradeButtonTemplate t;
    t._type = UpgradeButtonType::Default;
    t._deafultButtonTemplate = DecorationCard<Card>(false);
    t._freeUpgradeTemplate = DecorationCard<Card>(true);
    page->ButtonsTemplates.push_back(t);
    // The keyword template is required because the page's type depends on a template parameter;
    // without it the angle bracket would be read as less-than.
    auto* freeReward = page->gameObject().template AddComponent<Reward>();
    freeReward->Type = AdType::instant_unlock;
    page->_freeUpgradeReward = freeReward;
    return page;
}

EnvironmentPage* BuildRoomPage(Scene& scene, Transform* window, const std::string& name, PlayerController& player,
                               Chunk* room) {
    auto* page = BuildUpgradePage<EnvironmentPage, EnviromentUpgradeButton>(scene, window, name, player);
    // May be null when the caller has fewer rooms than pages.
    page->chunk = room;
    Transform* v = &page->Visual->transform();
    // What a locked room's page shows instead of its cards.
    RectTransform* locked = Widget(scene, "Locked", v, {0.5f, 0}, {0, 200}, {900, 400});
    RectTransform* lock = Widget(scene, "Lock", &locked->transform(), {0.5f, 1}, {0, -20}, {150, 150});
    Paint(lock->gameObject(), Hex(0xFFFFFF, 0.9f), SpriteShape::Icon, 0)->sprite = Sprite::MakeIcon("lock");
    Label(scene, "Text", &locked->transform(), "Open this room first", 52, {0.5f, 1}, {0, -200}, {900, 80});
    Label(scene, "Hint", &locked->transform(), "Buy its door to restyle it", 38, {0.5f, 1}, {0, -280}, {900, 60},
          Hex(0xC9D6E3))
        ->bold = false;
    // The notice and the card list occupy the same part of the page. The page gets one in each
    // list, so that it can show the one that fits the room's state; neither is hidden here.
    page->lockedObjects.emplace_back(&locked->gameObject());
    page->unlockedObjects.push_back(page->ButtonsContainer);
    return page;
}

// Each colour button shows the colours the look on show wears in that set: its main colour round
// the rim, its second one in the middle.
class ColourSwatches : public Component {
public:
    Ref<SkinManager> skins;
    // Entry i of both lists belongs to colour button i and to material i of a part, so the order
    // of filling matters.
    std::vector<Ref<Image>> outer, inner;

    void LateUpdate() override {
        const SkinManager* manager = skins.Get();
        if (!manager) return;
        // SkinNumber can be below zero, when no look is chosen; the first look stands in for it
        // then.
        const Skin* look = manager->SkinAt(std::max(manager->SkinNumber(), 0));
        // Only the look's first stage is read, and a look without stages leaves the swatches as
        // they are.
        const SkinStage* stage = look && !look->skinStages.empty() ? look->skinStages.front().Get() : nullptr;
        if (!stage) return;
        // The top is the torso; the second colour is the skirt or the trousers.
        paint(outer, Part(*stage, {"Torso"}));
        // The names are in order of preference: a look with a skirt shows the skirt's colours even
        // if it also has legs.
        paint(inner, Part(*stage, {"Skirt", "Leg"}));
    }

private:
    // The outer loop runs over the names, so an earlier name wins wherever its part stands in the
    // list. If none matches, the stage's first part is used, and null is returned only when it has
    // no parts. The pointer refers into the stage and is used at once, not kept.
    static const ColorizeObject* Part(const SkinStage& stage, std::initializer_list<const char*> names) {
        for (const char* name : names)
            for (const ColorizeObject& o : stage.colorizeObjects)
                if (const MeshRenderer* r = o.renderer.Get(); r && r->gameObject().name == name) return &o;
        return stage.colorizeObjects.empty() ? nullptr : &stage.colorizeObjects.front();
    }
    static void paint(std::vector<Ref<Image>>& swatches, const ColorizeObject* part) {
        if (!part) return;
        // Stops at the shorter list, so swatches beyond the part's materials keep their colour.
        // Alpha is set to 1 so that a see-through material still gives a solid swatch.
        for (std::size_t i = 0; i < swatches.size() && i < part->materials.size(); ++i)
            if (Image* img = swatches[i].Get(); img && part->materials[i])
                img->color = glm::vec4(glm::vec3(part->materials[i]->color), 1);
    }
};

DecorationPlayerPage* BuildLookPage(Scene& scene, Transform* window, SkinManager* skins) {
    auto* page = Panel<DecorationPlayerPage>(scene, "LookPage", window);
    Transform* v = &PanelVisual(scene, *page)->transform();
    // Builds one row of choices. The two callbacks give label and colour by index, so the same
    // code serves the named looks and the unlabelled colours.
    auto group = [&](const char* name, int count, float y, auto labelOf, auto colourOf) {
        GameObject* go = scene.CreateGameObject(name, v);
        go->AddComponent<RectTransform>()->StretchToParent();
        auto* g = go->AddComponent<SelectButtonsGroup>();
        // Centres the row on the page: four buttons would stand at -345, -115, 115 and 345, and an
        // odd count puts one at 0.
        const float step = 230.0f, first = -step * static_cast<float>(count - 1) * 0.5f;
        for (int i = 0; i < count; ++i) {
            Button* b = MakeButton(scene, std::string(name) + std::to_string(i), v, {0.5f, 0},
                                   {first + step * static_cast<float>(i), y}, {200, 130}, colourOf(i), labelOf(i), 42);
            auto* sb = b->gameObject().AddComponent<SelectButton>();
            sb->image = b->gameObject().GetComponent<Image>();
            // The same colour the button was made with, so deselecting it restores its first
            // appearance.
            sb->notSelectedColor = colourOf(i);
            sb->selectedColor = Hex(0xFFB703);
            Ref<SelectButton> ref(sb);
            b->onClick += [ref] {
                if (SelectButton* s = ref.Get()) s->ClickHandler();
            };
            // A button's position in this list is its look or colour number, so buttons must be
            // added in index order.
            g->selectButtons.push_back(ref);
        }
        return g;
    };
    Label(scene, "LookTitle", v, "Look", 44, {0.5f, 0}, {0, 560}, {600, 60}, Hex(0xC9D6E3));
    Label(scene, "ColourTitle", v, "Colour", 44, {0.5f, 0}, {0, 330}, {600, 60}, Hex(0xC9D6E3));
    page->genderButtonsGroup = group(
        "Gender", LookTemplates::kLooks, 420, [](int i) { return std::string(LookTemplates::Name(i)); },
        [](int) { return Hex(0x457B9D); });
    page->colorButtonsGroup = group(
        "Colour", LookTemplates::kColours, 190, [](int) { return std::string(); }, [](int) { return Hex(0x8D99AE); });
    auto* swatches = page->gameObject().AddComponent<ColourSwatches>();
    swatches->skins = skins;
    // Runs after the colour group is built, as it hangs the swatches on that group's buttons.
    // Walking them in order keeps swatch and colour number in step.
    for (const Ref<SelectButton>& b : page->colorButtonsGroup->selectButtons) {
        RectTransform* rim = Widget(scene, "Swatch", &b->transform(), {0.5f, 0.5f}, {0, 0}, {96, 96});
        swatches->outer.emplace_back(Paint(rim->gameObject(), Hex(0xFFFFFF), SpriteShape::Circle, 0));
        // Centred within the 96-wide rim, the 44-wide core leaves a ring 26 wide for the main
        // colour.
        RectTransform* core = Widget(scene, "Core", &rim->transform(), {0.5f, 0.5f}, {0, 0}, {44, 44});
        swatches->inner.emplace_back(Paint(core->gameObject(), Hex(0xFFFFFF), SpriteShape::Circle, 0));
    }
    // One entry per look, at the look's own index.
    for (int i = 0; i < LookTemplates::kLooks; ++i) page->femaleLooks.push_back(LookTemplates::IsFemale(i));
    return page;
}

// The window's tab bar follows its page: the current tab lights up and the marker under it slides
// over from the last one while the tab's clip plays.
class DecorationTabsLook : public Component {
public:
    struct Tab {
        Ref<PanelBase> page;
        Ref<RectTransform> tab;
        Ref<Image> image;
    };
    // The window decides which page is open; this component only follows it and never changes it.
    Ref<DecorationWindow> window;
    Ref<Animation> animation;
    Ref<RectTransform> marker;
    std::vector<Tab> tabs;

    void LateUpdate() override {
        const DecorationWindow* w = window.Get();
        RectTransform* m = marker.Get();
        if (!w || !m) return;
        // Stays -1 when none of the tabs' pages is the window's current one; marker and tab
        // colours then remain as they were. The null test stops a tab without a page from matching
        // a window without one.
        int current = -1;
        for (std::size_t i = 0; i < tabs.size(); ++i)
            if (tabs[i].page.Get() && tabs[i].page.Get() == w->CurrentPage()) current = static_cast<int>(i);
        if (current < 0) return;
        const RectTransform* tab = tabs[static_cast<std::size_t>(current)].tab.Get();
        if (!tab) return;
        const float to = tab->anchoredPosition().x;
        // A slide starts from wherever the marker is, even halfway through the last one, so quick
        // taps do not make it jump back. The first time there is no old place, and it starts at
        // its target.
        if (current != _current) {
            _from = _current < 0 ? to : m->anchoredPosition().x;
            _current = current;
        }
        const Animation* a = animation.Get();
        // When no clip is playing the slide counts as finished, so the marker rests exactly under
        // its tab.
        const float t = a && a->isPlaying() ? a->normalizedTime() : 1.0f;
        // Fast at first, then slowing: halfway through the clip the marker has covered 75 percent.
        // From -375 to -125 it is then at -187.5.
        const float e = 1.0f - (1.0f - t) * (1.0f - t);
        m->SetAnchoredPosition({_from + (to - _from) * e, m->anchoredPosition().y});
        for (std::size_t i = 0; i < tabs.size(); ++i)
            if (Image* img = tabs[i].image.Get()) img->color = static_cast<int>(i) == current ? kTabOn : kTabOff;
    }

private:
    // No tab shown yet; it marks the first pass, which must not slide.
    int _current = -1;
    float _from = 0;
};

DecorationWindow* BuildDecorationWindow(Scene& scene, Transform& canvas, PlayerController& player,
                                        const std::vector<Chunk*>& rooms) {
    auto* window = Panel<DecorationWindow>(scene, "DecorationWindow", &canvas);
    // The window sits on the banner strip, not under it.
    window->gameObject().AddComponent<BannerInset>();
    Transform* v = &PanelVisual(scene, *window)->transform();
    RectTransform* sheet = Widget(scene, "Sheet", v, {0.5f, 0}, {0, 0}, {1080, 820});
    // Catches taps, so one that misses the buttons stops at the sheet instead of reaching what
    // lies behind it.
    Paint(sheet->gameObject(), Hex(0x1D3557, 0.92f), SpriteShape::RoundedRectangle, 40, true);
    window->playerCharacteristicsPage =
        BuildUpgradePage<UpgradeScreen, PlayerUpgradeButton>(scene, v, "UpgradePage", player);
    window->decorationPlayerPage = BuildLookPage(scene, v, player.skinManager.Get());
    // With fewer than two rooms the page is still built, with a null room, so the tab list below
    // keeps its four entries.
    window->environmentPage = BuildRoomPage(scene, v, "RoomPage1", player, rooms.size() > 0 ? rooms[0] : nullptr);
    window->environment2Page = BuildRoomPage(scene, v, "RoomPage2", player, rooms.size() > 1 ? rooms[1] : nullptr);

    GameObject* tabs = scene.CreateGameObject("Tabs", v);
    tabs->AddComponent<RectTransform>()->StretchToParent();
    // One clip per tab, played when the tab opens its page: the tab pops, the page grows in, the
    // marker slides across.
    auto* anim = tabs->AddComponent<Animation>();
    RectTransform* marker = Widget(scene, "Marker", &tabs->transform(), {0.5f, 0}, {0, 662}, {170, 12});
    Paint(marker->gameObject(), Hex(0xFFB703), SpriteShape::RoundedRectangle, 6);
    auto* look = tabs->AddComponent<DecorationTabsLook>();
    look->window = window;
    look->animation = anim;
    look->marker = marker;
    Ref<DecorationWindow> self(window);
    // The pointers to members let one loop fill four different fields of the window and call four
    // different handlers.
    struct Tab {
        const char* name;
        const char* text;
        PanelBase* page;
        Ref<AnimationPlayer> DecorationWindow::*player;
        void (DecorationWindow::*handler)();
    };
    // Reads the pages back from the window, so they must have been built and assigned by now.
    const Tab list[] = {{"Upgrades", "Skills", window->playerCharacteristicsPage.Get(),
                         &DecorationWindow::openUpgradePlayerAnimation,
                         &DecorationWindow::OpenUpgradePlayerClickHandler},
                        {"Looks", "Looks", window->decorationPlayerPage.Get(),
                         &DecorationWindow::openSelectVisualAnimation, &DecorationWindow::OpenSelectVisualClichHandler},
                        {"Room1", "Room 1", window->environmentPage.Get(), &DecorationWindow::openEnvironmentAnimation,
                         &DecorationWindow::OpenEnvironmentClickHandler},
                        {"Room2", "Room 2", window->environment2Page.Get(),
                         &DecorationWindow::openEnvironment2Animation,
                         &DecorationWindow::OpenEnvironment2ClickHandler}};
    for (int i = 0; i < 4; ++i) {
        const Tab& t = list[i];
        // The tabs stand at -375, -125, 125 and 375; at 230 wide they leave gaps of 20.
        Button* b = MakeButton(scene, t.name, &tabs->transform(), {0.5f, 0},
                               {-375.0f + 250.0f * static_cast<float>(i), 680}, {230, 104}, kTabOff, t.text, 44);
        // Copied out because t refers to the local list, which is gone by the time anyone taps.
        auto handler = t.handler;
        b->onClick += [self, handler] {
            if (DecorationWindow* w = self.Get()) (w->*handler)();
        };
        // The tab's name is also the name of its clip, and the player and both poses below look it
        // up by that name. All four tabs share one Animation, which the marker reads as well.
        anim->AddClip(t.name, 0.3f);
        auto* player = tabs->AddComponent<AnimationPlayer>();
        player->animation = anim;
        player->name = t.name;
        window->*(t.player) = player;
        // The tab pops under the finger.
        auto* pop = tabs->AddComponent<UiClipAnimation>();
        pop->animation = anim;
        // The component sits on the shared tabs object, so it has to be told which button to
        // scale.
        pop->target = &b->gameObject();
        UiClipAnimation::Pose tabPose;
        tabPose.clip = t.name;
        tabPose.fromScale = glm::vec3(0.86f);
        tabPose.ease = Ease::OutBack;
        pop->poses = {tabPose};
        // The page grows in from just under its size.
        if (t.page && t.page->Visual) {
            // Sits on the page's own object and moves its Visual, the part that is shown and
            // hidden. The page fades in from clear while it grows from 94 percent.
            auto* grow = t.page->gameObject().AddComponent<UiClipAnimation>();
            grow->animation = anim;
            grow->target = t.page->Visual;
            UiClipAnimation::Pose pagePose;
            pagePose.clip = t.name;
            pagePose.fromScale = glm::vec3(0.94f);
            pagePose.fromAlpha = 0.0f;
            pagePose.ease = Ease::OutQuad;
            grow->poses = {pagePose};
        }
        look->tabs.push_back({Ref<PanelBase>(t.page), Ref<RectTransform>(b->gameObject().GetComponent<RectTransform>()),
                              Ref<Image>(b->gameObject().GetComponent<Image>())});
    }
    Button* close = MakeButton(scene, "Close", v, {0.5f, 0}, {0, 30}, {360, 96}, Hex(0x6C757D), "CLOSE", 48);
    close->onClick += [self] {
        if (DecorationWindow* w = self.Get()) w->Hide();
    };
    return window;
}

}  // namespace

// Expects the player's skin manager and modules to be assigned already: the skin manager is read
// once here and passed on to both screens.
void LookScreens::Build(Scene& scene, Transform& canvas, CanvasController& controller, PlayerController& player,
                        const std::vector<Chunk*>& rooms) {
    controller.selectGenderScreen = BuildSelectScreen(scene, canvas, player.skinManager.Get());
    controller.decorationWindow = BuildDecorationWindow(scene, canvas, player, rooms);
    // The player's upgrades as the decoration window names and colours them.
    auto name = [](auto* module, const char* title, unsigned colour, const char* icon) {
        // Either module may be absent; its upgrade is then skipped.
        if (!module) return;
        UpgradeStageSettings& settings = module->UpgradeSettings;
        // Fills gaps only, so a name that is already set is kept.
        if (settings.UpgradeName.empty()) settings.UpgradeName = title;
        // Colour and icon go together: where an icon is already set, its colour is left alone too.
        if (settings.UpgradeSprite.icon.empty()) {
            settings.UpgradeColor = Hex(colour);
            settings.UpgradeSprite = Sprite::MakeIcon(icon);
        }
    };
    name(player.stackModule.Get(), "Stack", 0x4D96FF, "stack");
    name(player.moveModule.Get(), "Speed", 0xF3722C, "arrow");
}
