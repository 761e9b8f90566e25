/*
 * Init builds the icon list in level order, marks the finished levels and the current one, and
 * sets the bar. NextLevelAnimation marks the current level done and starts the fill; the level
 * index moves on only when the bar raises OnStopFill. Init has to run first, since the animation
 * relies on its index, count and icons.
 */
#include "screens/LevelProgress.h"
#include <memory>
#include "platform/GameObject.h"
#include "platform/tween/Ease.h"
#include "screens/LevelIcon.h"

// Gives null for an index outside the list and for an empty slot alike, so callers need one check.
LevelIcon* LevelProgress::IconAt(int index) const {
    if (index < 0 || index >= static_cast<int>(levelIcons.size())) return nullptr;
    return levelIcons[static_cast<std::size_t>(index)].Get();
}

void LevelProgress::Init(int numLvlInGroup, int countLvlsInGroup) {
    _numLvlInGroup = numLvlInGroup;
    _countLvlsInGroup = countLvlsInGroup;
    // One level is one unit of the bar: 5 levels pass 4 as the last argument, and
    // NextLevelAnimation adds 1.
    progressbarModule.Init(static_cast<float>(numLvlInGroup), 0, static_cast<float>(countLvlsInGroup - 1));

    levelIcons.clear();
    levelIcons.push_back(levelIcon);
    Transform* parent = baseLevelIcons ? &baseLevelIcons->transform() : &transform();
    // The first and last levels have icons of their own, so 5 levels take 3 from the template.
    for (int i = 0; i < countLvlsInGroup - 2 && levelIconTemplate; ++i) {
        GameObject* made = scene().Instantiate(levelIconTemplate, parent);
        // A failed icon still takes a slot, which keeps later indices matched to their levels.
        levelIcons.push_back(made ? made->GetComponent<LevelIcon>() : nullptr);
    }
    levelIcons.push_back(bonusIcon);

    GameObject* startPlace = transform().parent() ? &transform().parent()->gameObject() : nullptr;
    for (auto& icon : levelIcons)
        if (LevelIcon* li = icon.Get()) li->Init(startPlace);
    for (int i = 0; i < numLvlInGroup; ++i)
        if (LevelIcon* li = IconAt(i)) li->SetStatusIcon(LevelStatus::Success, 0);
    if (LevelIcon* li = IconAt(numLvlInGroup)) li->SetStatusIcon(LevelStatus::Current, 0);
}

void LevelProgress::NextLevelAnimation() {
    if (LevelIcon* li = IconAt(_numLvlInGroup)) li->SetStatusIcon(LevelStatus::Success, fillDuration);
    // The last level has no next one: of 5 levels, index 4 stops here.
    if (_numLvlInGroup >= _countLvlsInGroup - 1) return;
    // One advance per call: the handler removes itself when its fill stops.
    auto id = std::make_shared<EventHandlerId>(0);
    *id = progressbarModule.OnStopFill.Subscribe([this, id] {
        progressbarModule.OnStopFill.Unsubscribe(*id);
        ++_numLvlInGroup;
        if (LevelIcon* next = IconAt(_numLvlInGroup)) next->SetStatusIcon(LevelStatus::Current, fillDuration);
    });
    // Started after the subscription, so even a fill that stops at once is noticed.
    progressbarModule.AddValue(1, fillDuration, Ease::OutQuad);
}
