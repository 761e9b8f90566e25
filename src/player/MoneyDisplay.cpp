/*
 * Creates a counter for each new resource kind and keeps the visible ones in an unbroken row.
 * DisplayResources has to introduce a kind before SetMoneyCount can reach it, since amounts for
 * unknown kinds are ignored. Both end in Layout when the set of visible counters may have changed.
 */
#include "player/MoneyDisplay.h"
#include "core/ResourceCount.h"
#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/ui/RectTransform.h"
#include "player/CanvasMoney.h"

void MoneyDisplay::DisplayResources(const std::vector<ResourceCount>& list) {
    for (const ResourceCount& entry : list) {
        if (!entry.resource || canvasMoneyDict.count(entry.resource) || !canvasMoneyTemplate) continue;
        GameObject* go = scene().Instantiate(canvasMoneyTemplate, &transform());
        CanvasMoney* counter = go ? go->GetComponentInChildren<CanvasMoney>() : nullptr;
        if (!counter) continue;
        canvasMoneyDict[entry.resource] = counter;
        // _order and _placed grow together, because Layout reads the counter from one and its root
        // and kind from the other at the same index.
        _order.push_back(counter);
        _placed.push_back({go, entry.resource});
        counter->Init(entry);
    }
    Layout();
}

void MoneyDisplay::SetMoneyCount(Resource* kind, int count) {
    auto it = canvasMoneyDict.find(kind);
    if (it == canvasMoneyDict.end() || !it->second) return;
    // Read before the new amount goes in, so that only a step to or from 0 moves the row: 5 to 3
    // leaves it alone, 1 to 0 closes the gap.
    const bool wasShown = it->second->Count() != 0;
    it->second->SetMoneyCount(count);
    if (hideEmptyCounters && wasShown != (count != 0)) Layout();
}

void MoneyDisplay::Layout() {
    int shown = 0;
    for (std::size_t i = 0; i < _order.size(); ++i) {
        CanvasMoney* counter = _order[i];
        if (!counter) continue;
        GameObject* root = _placed[i].root;
        const bool show = !hideEmptyCounters || counter->Count() != 0 || _placed[i].kind == alwaysShown;
        if (root->activeSelf() != show) root->SetActive(show);
        if (!show) continue;
        if (auto* rt = root->GetComponent<RectTransform>())
            rt->SetAnchoredPosition(firstCounterPosition + counterStep * static_cast<float>(shown));
        // Hidden counters do not advance the position: with the second of three hidden, the third
        // stands one step from the first.
        ++shown;
    }
}

Transform* MoneyDisplay::GetCanvasMoneyTransform(Resource* kind) const {
    auto it = canvasMoneyDict.find(kind);
    return it != canvasMoneyDict.end() && it->second ? &it->second->transform() : nullptr;
}

void MoneyDisplay::SetActive(bool isActive) { gameObject().SetActive(isActive); }
