/*
 * Fills an upgrade button from its object and decides whether a tap counts. Setup reads price,
 * level and texts, keeps the verdict in _canClick, then starts the matching animation and rebuilds
 * the stat lines. ButtonClick relies on that stored verdict and leaves the purchase itself to
 * OnButtonClick, so Setup has to run again whenever the object or the player's amount changes.
 */
#include "production/UpgradeButton.h"
#include <fmt/format.h>
#include "platform/Animation.h"
#include "platform/GameObject.h"
#include "platform/RoutineWaits.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "upgrades/IUpgradable.h"
#include "upgrades/IUpgradePayer.h"
#include "upgrades/UpgradeStageSettings.h"

void UpgradeButton::SetUpgradableObject(IUpgradable* object) {
    _object = object;
    // The cast gives null for an object that is not a component. The flag records which case
    // holds, since an empty handle alone could also mean a component destroyed later.
    _objectHandle = Ref<Component>(dynamic_cast<Component*>(object));
    _objectIsComponent = _objectHandle.Get() != nullptr;
}

IUpgradable* UpgradeButton::UpgradableObject() const {
    // An object that is not a scene component has no handle to go stale.
    if (_objectIsComponent && !_objectHandle) return nullptr;
    return _object;
}

void UpgradeButton::SetPlayer(IUpgradePayer* payer) {
    _payer = payer;
    _payerHandle = Ref<Component>(dynamic_cast<Component*>(payer));
    _payerIsComponent = _payerHandle.Get() != nullptr;
}

int UpgradeButton::PlayerResourceCount() const {
    const IUpgradable* object = UpgradableObject();
    // A payer that is gone counts as 0, which puts every upgrade with a price above 0 out of
    // reach.
    if (!object || !_payer || (_payerIsComponent && !_payerHandle)) return 0;
    return _payer->GetCount(object->UpgradeResource());
}

void UpgradeButton::ButtonClick() {
    if (!_canClick) return;
    // Drops an AnimRoutine still waiting: its availability was fixed at an earlier Setup and may
    // be out of date after this tap.
    StopAllRoutines();
    // Without its animation a button takes no tap, as the scene is built.
    if (Animation* anim = Anim.Get()) {
        // The clip starts before the callback, because the callback can run Setup, whose routine
        // waits for the playing clip to end.
        anim->Play(ClickAnimClip);
        if (OnButtonClick) OnButtonClick();
    }
}

void UpgradeButton::Setup() {
    IUpgradable* object = UpgradableObject();
    if (!object) return;
    const bool free = object->FreeUpgradeIsAvaible();
    // A free upgrade needs no amount from the player; the paid case below replaces this with a
    // price check.
    _canClick = free && object->IsAbleToUpgrade();
    _price = object->CurrentPrice();
    if (!free) {
        if (Text* t = tbPrice.Get()) t->text = fmt::format("{}", _price);
        _canClick = PlayerResourceCount() >= _price && object->IsAbleToUpgrade();
    }
    const bool max = object->ReachedMaxLevel();
    if (GameObject* badge = PriceImage.Get()) badge->SetActive(!max);
    if (GameObject* badge = FullUpgradeImage.Get()) badge->SetActive(max);
    // Levels count from 0 in the object and from 1 on screen: a stored 0 reads as 1.
    if (Text* t = tbLevel.Get()) t->text = fmt::format("等级 {0}", object->CurrentLevel() + 1);
    const UpgradeStageSettings& settings = object->CurrentUpgradeSettings();
    if (Text* t = tbUpgradeName.Get()) t->text = settings.UpgradeName;
    SetAvaibleAnim();
    if (Image* icon = IconImage.Get()) icon->sprite = settings.UpgradeSprite;
    SpawnStatsTexts(object->GetUpgradeDescription());
}

void UpgradeButton::SetAvaibleAnim() {
    Animation* anim = Anim.Get();
    if (!anim) return;
    StartRoutine(AnimRoutine(_canClick, LockedAnimClip));
}

// The clip name is taken by value because the coroutine outlives the call, and a reference could
// dangle during the wait.
Routine UpgradeButton::AnimRoutine(bool available, std::string lockedClip) {
    // What plays now (a tap's click) finishes first. The wait reads the member: an awaited
    // predicate must not carry a handle of its own (see Routine.h).
    co_await WaitWhile([this] {
        const Animation* a = Anim.Get();
        return a && a->isPlaying();
    });
    // Looked up again, as the animation may have been destroyed during the wait.
    Animation* a = Anim.Get();
    if (!a) co_return;
    if (available) a->Stop();
    else a->Play(lockedClip);
}

void UpgradeButton::SpawnStatsTexts(const std::vector<UpgradeDescription>& statsDescriprions) {
    std::vector<std::string> lines;
    lines.reserve(statsDescriprions.size());
    for (const UpgradeDescription& d : statsDescriprions)
        lines.push_back(d.prefix + " " + d.currentStat + " " + d.statStep);
    SpawnLines(lines);
}

void UpgradeButton::SpawnLines(const std::vector<std::string>& lines) {
    for (const Ref<Text>& t : _descriptionTexts)
        if (Text* text = t.Get()) scene().Destroy(&text->gameObject());
    _descriptionTexts.clear();
    GameObject* container = StatsTextsContainer.Get();
    // Checked after the removal, so old lines go away even when no new ones can be built.
    if (!container || !StatTextTemplate) return;
    for (const std::string& line : lines) {
        GameObject* go = scene().Instantiate(StatTextTemplate, &container->transform());
        Text* text = go ? go->GetComponentInChildren<Text>(true) : nullptr;
        if (!text) continue;
        text->text = line;
        _descriptionTexts.emplace_back(text);
    }
}
