/*
 * Builds the banner at the top of the canvas and keeps its text in step with the room index held
 * in the player's data. Build fills one title per room of the layout, and LateUpdate uses that
 * index to pick among them.
 */
#include "content/RoomTitle.h"
#include "content/Prop.h"
#include "content/WorldLayout.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player/PlayerController.h"
#include "player/PlayerData.h"

namespace {
const char* RoomTitleText(int configIndex) { return configIndex == 0 ? "CRYPTO MINE" : "CRYPTO MINE 2"; }
}  // namespace

void RoomTitle::LateUpdate() {
    PlayerController* p = player.Get();
    Text* t = label.Get();
    if (!p || !t || !p->Data) return;
    const int room = p->Data->lastChunkIndex;
    // An index outside the list leaves the last title standing. The comparison avoids writing the
    // same text again each frame.
    if (room >= 0 && room < static_cast<int>(titles.size()) && t->text != titles[static_cast<std::size_t>(room)])
        t->text = titles[static_cast<std::size_t>(room)];
}

RoomTitle* RoomTitle::Build(Scene& scene, Transform* canvas, PlayerController* player) {
    GameObject* go = scene.CreateGameObject("RoomTitle", canvas);
    go->AddComponent<RectTransform>()->SetAnchorPoint({0.5f, 1.0f}, {0, -30}, {620, 88});
    auto* bg = go->AddComponent<Image>();
    bg->sprite = Sprite::Named("title", SpriteShape::RoundedRectangle, 44);
    bg->color = Hex(0x1D3557, 0.55f);
    // The banner is only for reading, so it must not catch touches meant for what lies behind it.
    bg->raycastTarget = false;
    GameObject* textGo = scene.CreateGameObject("Text", &go->transform());
    textGo->AddComponent<RectTransform>()->StretchToParent();
    auto* text = textGo->AddComponent<Text>();
    text->fontSize = 54;
    text->bold = true;
    text->bestFit = true;
    text->color = Hex(0xFFFFFF);
    auto* title = go->AddComponent<RoomTitle>();
    title->player = player;
    title->label = text;
    for (const RoomLayout& r : WorldLayout::Rooms()) title->titles.emplace_back(RoomTitleText(r.configIndex));
    // Shows the first room's name until LateUpdate has player data to go by.
    text->text = title->titles.empty() ? std::string() : title->titles.front();
    return title;
}
