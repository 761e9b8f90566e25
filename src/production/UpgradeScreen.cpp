#include "production/UpgradeScreen.h"
#include <fmt/format.h>
#include "platform/Debug.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "production/UpgradeButton.h"
#include "screens/IRewardReceiver.h"
#include "screens/MoneyRewardPanel.h"
#include "screens/Reward.h"
#include "upgrades/IUpgradable.h"
#include "upgrades/IUpgradePayer.h"

namespace {

// A handle that reads as absent once the object is gone (objects that are not components, such
// as a test's, have none and are taken as they are).
struct ObjectHandle {
    IUpgradable* object = nullptr;
    Ref<Component> component;
    bool isComponent = false;
    explicit ObjectHandle(IUpgradable* o) : object(o), component(dynamic_cast<Component*>(o)) {
        isComponent = component.Get() != nullptr;
    }
    IUpgradable* Get() const { return isComponent && !component ? nullptr : object; }
};

}  // namespace

void UpgradeScreen::Show(const std::vector<IUpgradable*>& upgradableObjects, int rewardSize,
                         const std::string& roomId) {
    PanelBase::Show();
    RespawnButtons(upgradableObjects);
    UpdateReward(rewardSize, upgradableObjects, roomId);
}

void UpgradeScreen::UpdateReward(int rewardSize, const std::vector<IUpgradable*>& upgradableObjects,
                                 const std::string& roomId) {
    MoneyRewardPanel* money = _moneyRewardPanel.Get();
    if (!money) return;
    // Nothing to offer: a "watch a video for 0" would be a video for nothing.
    if (rewardSize <= 0) {
        money->Hide();
        return;
    }
    Ref<UpgradeScreen> self(this);
    std::vector<IUpgradable*> objects = upgradableObjects;
    money->Show(
        dynamic_cast<IRewardReceiver*>(Player.Get()), nullptr, nullptr, rewardSize,
        [self, objects] {
            // The amounts changed: every button asks again what it can buy.
            if (UpgradeScreen* s = self.Get(); s && s->IsShown()) s->RespawnButtons(objects);
        },
        true, roomId);
}

void UpgradeScreen::Hide() {
    if (MoneyRewardPanel* money = _moneyRewardPanel.Get(); money && money->IsShown()) money->Hide();
    PanelBase::Hide();
}

void UpgradeScreen::RespawnButtons(const std::vector<IUpgradable*>& upgradableObjects) {
    Debug::LogError("Respawning buttons");
    RemoveButtons();
    _objects = upgradableObjects;
    GameObject* container = ButtonsContainer.Get();
    IUpgradePayer* payer = dynamic_cast<IUpgradePayer*>(Player.Get());
    Ref<UpgradeScreen> self(this);
    int index = 0;
    for (IUpgradable* object : upgradableObjects) {
        if (!object) continue;
        const Template* templ = GetButtonTemplate(object->ButtonType(), object->FreeUpgradeIsAvaible());
        if (!templ || !*templ || !container) continue;
        GameObject* go = scene().Instantiate(*templ, &container->transform());
        UpgradeButton* button = go ? go->GetComponent<UpgradeButton>() : nullptr;
        if (!button) continue;
        // Stable names, so scripts and the dump can point at "the second button".
        go->name = fmt::format("Button{}", index++);
        button->SetUpgradableObject(object);
        button->SetPlayer(payer);
        button->OnButtonClick = [self, handle = ObjectHandle(object)] {
            if (UpgradeScreen* s = self.Get())
                if (IUpgradable* o = handle.Get()) s->Tap(o);
        };
        upgradeButtons.emplace_back(button);
        button->Setup();
    }
}

void UpgradeScreen::Tap(IUpgradable* object) {
    if (object->FreeUpgradeIsAvaible()) {
        Debug::LogError("Trying free upgrade");
        Reward* reward = _freeUpgradeReward.Get();
        // One video at a time for the free upgrades of this screen.
        if (reward && _freeUpgradesPending == 0) {
            ++_freeUpgradesPending;
            Ref<UpgradeScreen> self(this);
            const int level = object->CurrentLevel();
            reward->ApplyReward(
                [self, handle = ObjectHandle(object), level] {
                    // The video was for that object at that level: if it went away or moved on
                    // meanwhile, the offer is gone and nothing is given.
                    if (IUpgradable* o = handle.Get(); o && o->CurrentLevel() == level && o->FreeUpgradeIsAvaible())
                        o->FreeUpgrade();
                    if (UpgradeScreen* s = self.Get()) {
                        --s->_freeUpgradesPending;
                        if (s->IsShown()) s->UpdateButtons();
                    }
                },
                [self] {
                    if (UpgradeScreen* s = self.Get()) --s->_freeUpgradesPending;
                });
        }
    } else if (IUpgradePayer* payer = dynamic_cast<IUpgradePayer*>(Player.Get())) {
        object->Upgrade(*payer);
    }
    UpdateButtons();
}

void UpgradeScreen::UpdateButtons() {
    for (const Ref<UpgradeButton>& b : upgradeButtons)
        if (UpgradeButton* button = b.Get()) button->Setup();
}

void UpgradeScreen::RemoveButtons() {
    for (const Ref<UpgradeButton>& b : upgradeButtons)
        if (UpgradeButton* button = b.Get()) {
            // Gone at the end of the frame; out of the way of the new buttons' names at once.
            button->gameObject().name = "Removed";
            button->gameObject().SetActive(false);
            scene().Destroy(&button->gameObject());
        }
    upgradeButtons.clear();
}

const Template* UpgradeScreen::GetButtonTemplate(UpgradeButtonType type, bool freeUpgradeAvaible) const {
    const UpgradeButtonTemplate* chosen = nullptr;
    for (const UpgradeButtonTemplate& t : ButtonsTemplates)
        if (t.Type() == type) {
            chosen = &t;
            break;
        }
    if (!chosen)
        for (const UpgradeButtonTemplate& t : ButtonsTemplates)
            if (t.Type() == UpgradeButtonType::Default) {
                chosen = &t;
                break;
            }
    if (!chosen) return nullptr;
    return freeUpgradeAvaible ? &chosen->FreeUpgradeTemplate() : &chosen->DeafultButtonTemplate();
}
