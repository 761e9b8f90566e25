// A wallet: one amount per resource kind, its on-screen display and the payment timings payers read.
#pragma once
#include <vector>
#include "core/ResourceCount.h"
#include "platform/Event.h"
#include "platform/Ref.h"

class ListResources;
class MoneyDisplay;
class PlayerData;
class Resource;
class Transform;

class MoneyModule {
public:
    // The kind whose counter is always shown, even at 0.
    Resource* mainResource = nullptr;
    ListResources* listResources = nullptr;
    Ref<MoneyDisplay> moneyDisplay;
    float exchangeMoneyTime = 1.0f;
    float minSpendMoneyTime = 0.1f;
    float maxSpendMoneyTime = 1.0f;

    // After every change of an amount, with the whole list.
    Event<std::vector<ResourceCount>&> OnChangeResourceCount;

    // Registers the resource table the wallet reads (the one already registered wins).
    void PrevInit();
    // The main wallet from the save record.
    void Init(const PlayerData& playerData);
    // The cash-rain wallet: every kind of the table with its starting amount.
    void InitForCashRain();

    void AddResource(Resource* kind);
    // One unit less, never below 0.
    void SpendMoney(Resource* kind);

    // 0 for a kind the wallet does not list.
    int GetCount(Resource* kind) const;
    int SumCount() const;
    Resource* FirstResource() const { return resourcesCount.empty() ? nullptr : resourcesCount.front().resource; }
    // The live entries: holders see later changes (the list is only rebuilt by the inits).
    std::vector<ResourceCount>& ResourcesCount() { return resourcesCount; }
    const std::vector<ResourceCount>& ResourcesCount() const { return resourcesCount; }
    std::vector<ResourceCount> DefaultResourcesCount() const;

    Transform* CanvasMoneyTransform(Resource* kind) const;
    void OnOpenFarm(const std::vector<ResourceCount>& farmResources);
    void SetActiveMoneyDisplay(bool isActive);

    float ExchangeMoneyTime() const { return exchangeMoneyTime; }
    float MinSpendMoneyTime() const { return minSpendMoneyTime; }
    float MaxSpendMoneyTime() const { return maxSpendMoneyTime; }

private:
    ResourceCount* Entry(Resource* kind);
    void Changed(ResourceCount& entry);

    std::vector<ResourceCount> resourcesCount;
};
