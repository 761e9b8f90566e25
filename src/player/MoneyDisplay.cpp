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
        if (auto* rt = go->GetComponent<RectTransform>())
            rt->SetAnchoredPosition(firstCounterPosition + counterStep * static_cast<float>(_order.size()));
        canvasMoneyDict[entry.resource] = counter;
        _order.push_back(counter);
        counter->Init(entry);
    }
}

void MoneyDisplay::SetMoneyCount(Resource* kind, int count) {
    auto it = canvasMoneyDict.find(kind);
    if (it != canvasMoneyDict.end() && it->second) it->second->SetMoneyCount(count);
}

Transform* MoneyDisplay::GetCanvasMoneyTransform(Resource* kind) const {
    auto it = canvasMoneyDict.find(kind);
    return it != canvasMoneyDict.end() && it->second ? &it->second->transform() : nullptr;
}

void MoneyDisplay::SetActive(bool isActive) { gameObject().SetActive(isActive); }
