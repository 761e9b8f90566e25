/*
 * Lists upgradable objects as rows and passes a click on a row to its object's Upgrade(). Start()
 * wires the buttons once, Show() takes the objects, and UpdateButtons() redraws each row from its
 * object and the player's holdings. Init() works out whether the room is locked and
 * UpdateButtons() hides the rows by that flag, so a change in the room's state needs Init() before
 * the redraw.
 */
#include "player/DecorationUpgradePage.h"
#include <fmt/format.h>
#include "platform/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "player/PlayerController.h"
#include "upgrades/IUpgradable.h"
#include "world/Chunk.h"

void DecorationUpgradePage::Start() {
    if (_wired) return;
    _wired = true;
    Ref<DecorationUpgradePage> self(this);
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (Button* b = rows[i].buyButton.Get())
            b->onClick.Subscribe([self, i] {
                if (DecorationUpgradePage* p = self.Get()) p->ButtonClick(static_cast<int>(i));
            });
}

void DecorationUpgradePage::Show(std::vector<IUpgradable*> upgradableObjects, int /*rewardSize*/,
                                 const std::string& /*roomId*/) {
    // The decoration window offers no money reward, so the size and room only matter to the upgrade screens.
    PanelBase::Show();
    _objects = std::move(upgradableObjects);
    UpdateButtons();
}

void DecorationUpgradePage::Init() {
    // The first room has no door to buy: it is open from the start.
    const bool open = chunk && (chunk->IsActive() || chunk->doors.empty());
    // A page without a chunk does not count as locked, so its rows stay visible.
    _locked = chunk && !open;
    for (const Ref<GameObject>& o : lockedObjects)
        if (GameObject* go = o.Get()) go->SetActive(!open);
    for (const Ref<GameObject>& o : unlockedObjects)
        if (GameObject* go = o.Get()) go->SetActive(open);
}

void DecorationUpgradePage::UpdateButtons() {
    PlayerController* player = Player.Get();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        Row& row = rows[i];
        IUpgradable* object = i < _objects.size() ? _objects[i] : nullptr;
        if (GameObject* root = row.root.Get()) root->SetActive(object != nullptr && !_locked);
        if (!object) continue;
        const bool atMax = object->ReachedMaxLevel() || !object->IsAbleToUpgrade();
        const int price = object->CurrentPrice();
        if (Text* t = row.tbUpgradeName.Get()) t->text = object->CurrentUpgradeSettings().UpgradeName;
        // Levels count from zero but are shown from one: level 0 reads 等级 1.
        if (Text* t = row.tbLevel.Get()) t->text = fmt::format("等级 {0}", object->CurrentLevel() + 1);
        if (Text* t = row.tbPrice.Get()) t->text = atMax ? std::string("MAX") : fmt::format("${0}", price);
        // Each object names the resource it is paid in; without a player nothing is held, so a
        // price above zero disables the button.
        const int held = player ? player->GetCount(object->UpgradeResource()) : 0;
        if (Button* b = row.buyButton.Get()) {
            b->interactable = !atMax && held >= price;
            // What cannot be bought yet reads faded.
            if (auto* img = b->gameObject().GetComponent<Image>()) img->color.w = b->interactable ? 1.0f : 0.45f;
        }
    }
}

void DecorationUpgradePage::ButtonClick(int row) {
    if (row < 0 || row >= static_cast<int>(_objects.size()) || row >= static_cast<int>(rows.size())) return;
    PlayerController* player = Player.Get();
    IUpgradable* object = _objects[static_cast<std::size_t>(row)];
    Button* b = rows[static_cast<std::size_t>(row)].buyButton.Get();
    // The button's drawn state decides, so a click on a row that is at its maximum or too dear is
    // refused.
    if (!player || !object || (b && !b->interactable)) return;
    object->Upgrade(*player);
    // All rows are redrawn, since paying for one can put another out of reach.
    UpdateButtons();
}
