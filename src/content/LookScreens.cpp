#include "content/LookScreens.h"
#include <string>
#include "content/LookTemplates.h"
#include "content/Prop.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player/DecorationPlayerPage.h"
#include "player/DecorationUpgradePage.h"
#include "player/DecorationWindow.h"
#include "player/MoveCCModule.h"
#include "player/MultiColumnJointStack.h"
#include "player/PlayerController.h"
#include "player/SelectButton.h"
#include "player/SelectButtonsGroup.h"
#include "player/SelectGenderScreen.h"
#include "player/Skin.h"
#include "player/SkinManager.h"
#include "screens/CanvasController.h"

namespace {

RectTransform* Widget(Scene& scene, const std::string& name, Transform* parent, glm::vec2 anchor, glm::vec2 pos,
                      glm::vec2 size) {
    GameObject* go = scene.CreateGameObject(name, parent);
    auto* rt = go->AddComponent<RectTransform>();
    rt->SetAnchorPoint(anchor, pos, size);
    return rt;
}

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
    if (!text.empty()) Label(scene, "Label", &rt->transform(), text, fontSize, {0.5f, 0.5f}, {0, 0}, size);
    return b;
}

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
        Skin* look = skins ? skins->SkinAt(i) : nullptr;
        // Spot i holds look i on a first start.
        const float x = 167.0f * LookTemplates::kRowX[i];
        RectTransform* area = Widget(scene, "Look" + std::to_string(i), v, {0.5f, 0.5f}, {x, 0}, {220, 300});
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
    Button* left = MakeButton(scene, "Left", v, {0.5f, 0}, {-330, 300}, {150, 150}, Hex(0x457B9D), "<", 80);
    left->onClick += [self] {
        if (SelectGenderScreen* s = self.Get()) s->LeftClickHandler();
    };
    Button* right = MakeButton(scene, "Right", v, {0.5f, 0}, {330, 300}, {150, 150}, Hex(0x457B9D), ">", 80);
    right->onClick += [self] {
        if (SelectGenderScreen* s = self.Get()) s->RightClickHandler();
    };
    Label(scene, "ColourHint", v, "colour", 44, {0.5f, 0}, {0, 300}, {400, 80}, Hex(0x1D3557));
    Button* select = MakeButton(scene, "Select", v, {0.5f, 0}, {0, 120}, {460, 140}, Hex(0x2A9D8F), "PLAY", 64);
    select->onClick += [self] {
        if (SelectGenderScreen* s = self.Get()) s->SelectClickHandler();
    };
    select->gameObject().SetActive(false);
    screen->selectButton = &select->gameObject();
    return screen;
}

// A page of rows (name, level, price, buy) in the lower part of the window.
DecorationUpgradePage* BuildUpgradePage(Scene& scene, Transform* window, const std::string& name,
                                        PlayerController& player, Chunk* room) {
    auto* page = Panel<DecorationUpgradePage>(scene, name, window);
    Transform* v = &PanelVisual(scene, *page)->transform();
    page->Player = &player;
    page->chunk = room;
    for (int i = 0; i < 3; ++i) {
        RectTransform* row = Widget(scene, "Row" + std::to_string(i), v, {0.5f, 0},
                                    {0, 560.0f - 170.0f * static_cast<float>(i)}, {960, 150});
        auto* bg = row->gameObject().AddComponent<Image>();
        bg->sprite = Sprite::Named("row", SpriteShape::RoundedRectangle, 28);
        bg->color = Hex(0xFFFFFF, 0.92f);
        DecorationUpgradePage::Row r;
        r.root = &row->gameObject();
        r.tbUpgradeName =
            Label(scene, "Name", &row->transform(), "", 46, {0, 0.5f}, {30, 20}, {440, 70}, Hex(0x1D3557));
        r.tbUpgradeName->alignment = TextAnchor::MiddleLeft;
        r.tbLevel = Label(scene, "Level", &row->transform(), "", 38, {0, 0.5f}, {30, -36}, {300, 60}, Hex(0x6C757D));
        r.tbLevel->alignment = TextAnchor::MiddleLeft;
        Button* buy = MakeButton(scene, "Buy", &row->transform(), {1, 0.5f}, {-200, 0}, {300, 110}, Hex(0x2A9D8F), "");
        r.tbPrice = Label(scene, "Price", &buy->transform(), "", 48, {0.5f, 0.5f}, {0, 0}, {300, 110});
        r.buyButton = buy;
        page->rows.push_back(r);
    }
    if (room) {
        Text* locked =
            Label(scene, "Locked", v, "Open this room first", 52, {0.5f, 0}, {0, 400}, {900, 100}, Hex(0xFFFFFF));
        page->lockedObjects.push_back(Ref<GameObject>(&locked->gameObject()));
        for (DecorationUpgradePage::Row& r : page->rows) page->unlockedObjects.push_back(r.root);
    }
    return page;
}

DecorationPlayerPage* BuildLookPage(Scene& scene, Transform* window) {
    auto* page = Panel<DecorationPlayerPage>(scene, "LookPage", window);
    Transform* v = &PanelVisual(scene, *page)->transform();
    auto group = [&](const char* name, int count, float y, auto labelOf, auto colourOf) {
        GameObject* go = scene.CreateGameObject(name, v);
        go->AddComponent<RectTransform>()->StretchToParent();
        auto* g = go->AddComponent<SelectButtonsGroup>();
        const float step = 230.0f, first = -step * static_cast<float>(count - 1) * 0.5f;
        for (int i = 0; i < count; ++i) {
            Button* b = MakeButton(scene, std::string(name) + std::to_string(i), v, {0.5f, 0},
                                   {first + step * static_cast<float>(i), y}, {200, 130}, colourOf(i), labelOf(i), 42);
            auto* sb = b->gameObject().AddComponent<SelectButton>();
            sb->image = b->gameObject().GetComponent<Image>();
            sb->notSelectedColor = colourOf(i);
            sb->selectedColor = Hex(0xFFB703);
            Ref<SelectButton> ref(sb);
            b->onClick += [ref] {
                if (SelectButton* s = ref.Get()) s->ClickHandler();
            };
            g->selectButtons.push_back(ref);
        }
        return g;
    };
    page->genderButtonsGroup = group(
        "Gender", LookTemplates::kLooks, 520, [](int i) { return std::string(LookTemplates::Name(i)); },
        [](int) { return Hex(0x457B9D); });
    page->colorButtonsGroup = group(
        "Colour", LookTemplates::kColours, 360, [](int i) { return std::to_string(i + 1); },
        [](int) { return Hex(0x8D99AE); });
    for (int i = 0; i < LookTemplates::kLooks; ++i) page->femaleLooks.push_back(LookTemplates::IsFemale(i));
    return page;
}

DecorationWindow* BuildDecorationWindow(Scene& scene, Transform& canvas, PlayerController& player,
                                        const std::vector<Chunk*>& rooms) {
    auto* window = Panel<DecorationWindow>(scene, "DecorationWindow", &canvas);
    Transform* v = &PanelVisual(scene, *window)->transform();
    RectTransform* sheet = Widget(scene, "Sheet", v, {0.5f, 0}, {0, 0}, {1080, 860});
    auto* sheetImg = sheet->gameObject().AddComponent<Image>();
    sheetImg->sprite = Sprite::Named("sheet", SpriteShape::RoundedRectangle, 40);
    sheetImg->color = Hex(0x1D3557, 0.88f);
    window->playerCharacteristicsPage = BuildUpgradePage(scene, v, "UpgradePage", player, nullptr);
    window->decorationPlayerPage = BuildLookPage(scene, v);
    window->environmentPage = BuildUpgradePage(scene, v, "RoomPage1", player, rooms.size() > 0 ? rooms[0] : nullptr);
    window->environment2Page = BuildUpgradePage(scene, v, "RoomPage2", player, rooms.size() > 1 ? rooms[1] : nullptr);
    GameObject* tabs = scene.CreateGameObject("Tabs", v);
    tabs->AddComponent<RectTransform>()->StretchToParent();
    Ref<DecorationWindow> self(window);
    struct Tab {
        const char* name;
        const char* text;
        void (DecorationWindow::*handler)();
    };
    const Tab list[] = {{"Upgrades", "Skills", &DecorationWindow::OpenUpgradePlayerClickHandler},
                        {"Looks", "Looks", &DecorationWindow::OpenSelectVisualClichHandler},
                        {"Room1", "Room 1", &DecorationWindow::OpenEnvironmentClickHandler},
                        {"Room2", "Room 2", &DecorationWindow::OpenEnvironment2ClickHandler}};
    for (int i = 0; i < 4; ++i) {
        Button* b =
            MakeButton(scene, list[i].name, &tabs->transform(), {0.5f, 0},
                       {-375.0f + 250.0f * static_cast<float>(i), 760}, {230, 110}, Hex(0xE76F51), list[i].text, 44);
        auto handler = list[i].handler;
        b->onClick += [self, handler] {
            if (DecorationWindow* w = self.Get()) (w->*handler)();
        };
    }
    Button* close = MakeButton(scene, "Close", v, {0.5f, 0}, {0, 60}, {360, 100}, Hex(0x6C757D), "CLOSE", 48);
    close->onClick += [self] {
        if (DecorationWindow* w = self.Get()) w->Hide();
    };
    return window;
}

}  // namespace

void LookScreens::Build(Scene& scene, Transform& canvas, CanvasController& controller, PlayerController& player,
                        const std::vector<Chunk*>& rooms) {
    controller.selectGenderScreen = BuildSelectScreen(scene, canvas, player.skinManager.Get());
    controller.decorationWindow = BuildDecorationWindow(scene, canvas, player, rooms);
    // The player's upgrades as the decoration window names them.
    if (auto* stack = player.stackModule.Get(); stack && stack->UpgradeSettings.UpgradeName.empty())
        stack->UpgradeSettings.UpgradeName = "Stack";
    if (auto* move = player.moveModule.Get(); move && move->UpgradeSettings.UpgradeName.empty())
        move->UpgradeSettings.UpgradeName = "Speed";
}
