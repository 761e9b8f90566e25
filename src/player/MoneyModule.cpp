/*
 * Holds the amounts per resource kind and passes each change on to the display and to subscribers.
 * PrevInit settles which resource table is used, and one of the two inits then fills the list from
 * the save record or from the table's defaults. Adding and spending look up the entry, change it
 * and go through Changed, so a kind missing from the list is left alone without any event.
 */
#include "player/MoneyModule.h"
#include <algorithm>
#include <fmt/format.h>
#include "core/ListResources.h"
#include "persistence/ReplacedValues.h"
#include "player/MoneyDisplay.h"
#include "player/PlayerData.h"

void MoneyModule::PrevInit() {
    if (listResources) listResources->Singleton();
    // A wallet without a table of its own still picks up a registered one. With neither,
    // listResources stays null and both inits leave the list empty.
    if (ListResources::Instance()) listResources = ListResources::Instance();
}

void MoneyModule::Init(const PlayerData& playerData) {
    resourcesCount.clear();
    for (std::size_t i = 0; i < playerData.resourceCounts.size(); ++i) {
        if (!listResources) break;
        const ResourceData& data = playerData.resourceCounts[i];
        ResourceCount entry = listResources->FromData(data);
        // A kind number the table no longer has is dropped rather than kept as a kindless entry.
        if (entry.resource) resourcesCount.push_back(entry);
        else
            ReplacedValues::Report("PlayerData.resourceCounts.numberResource",
                                   fmt::format("PlayerData.resourceCounts[{0}].numberResource is {1}, no kind of the "
                                               "resource table; its {2} units are left out",
                                               i, data.numberResource, data.countResource));
    }
    // This list only decides which counters are created; kinds held at 0 stay in resourcesCount
    // without one.
    std::vector<ResourceCount> shown;
    for (const ResourceCount& entry : resourcesCount)
        if (entry.count > 0) shown.push_back(entry);
    // The main kind goes to the front with 0 only if it is not shown yet: main 0 and another kind
    // at 5 give main 0, then 5. A main kind with units keeps its place from the save.
    if (mainResource &&
        std::none_of(shown.begin(), shown.end(), [this](const ResourceCount& e) { return e.resource == mainResource; }))
        shown.insert(shown.begin(), ResourceCount(mainResource, 0));
    if (MoneyDisplay* display = moneyDisplay.Get()) display->DisplayResources(shown);
}

void MoneyModule::InitForCashRain() {
    resourcesCount = DefaultResourcesCount();
    if (MoneyDisplay* display = moneyDisplay.Get()) display->DisplayResources(resourcesCount);
}

// The pointer refers into resourcesCount and is only good until an init rebuilds the list, so
// callers use it at once.
ResourceCount* MoneyModule::Entry(Resource* kind) {
    for (ResourceCount& entry : resourcesCount)
        if (entry.resource == kind) return &entry;
    return nullptr;
}

void MoneyModule::Changed(ResourceCount& entry) {
    // The counter is updated before the event goes out. A kind without a counter still changes and
    // raises the event, since the display ignores it.
    if (MoneyDisplay* display = moneyDisplay.Get()) display->SetMoneyCount(entry.resource, entry.count);
    OnChangeResourceCount.Invoke(resourcesCount);
}

void MoneyModule::AddResource(Resource* kind) {
    ResourceCount* entry = Entry(kind);
    if (!entry) return;
    entry->count += 1;
    Changed(*entry);
}

void MoneyModule::SpendMoney(Resource* kind) {
    ResourceCount* entry = Entry(kind);
    if (!entry) return;
    // At 0 the amount stays 0, yet Changed still runs and subscribers are called.
    entry->count = std::max(0, entry->count - 1);
    Changed(*entry);
}

int MoneyModule::GetCount(Resource* kind) const {
    for (const ResourceCount& entry : resourcesCount)
        if (entry.resource == kind) return entry.count;
    return 0;
}

int MoneyModule::SumCount() const {
    int sum = 0;
    for (const ResourceCount& entry : resourcesCount) sum += entry.count;
    return sum;
}

std::vector<ResourceCount> MoneyModule::DefaultResourcesCount() const {
    if (!listResources) return {};
    // The config has to be loaded before the amounts are read. They are returned as a copy, so the
    // wallet's changes stay out of the table.
    listResources->CheckToLoadConfig();
    return listResources->resourcesCount;
}

Transform* MoneyModule::CanvasMoneyTransform(Resource* kind) const {
    MoneyDisplay* display = moneyDisplay.Get();
    return display ? display->GetCanvasMoneyTransform(kind) : nullptr;
}

// Adds only the missing counters; the amounts in resourcesCount are not touched by the farm's
// list.
void MoneyModule::OnOpenFarm(const std::vector<ResourceCount>& farmResources) {
    if (MoneyDisplay* display = moneyDisplay.Get()) display->DisplayResources(farmResources);
}

void MoneyModule::SetActiveMoneyDisplay(bool isActive) {
    if (MoneyDisplay* display = moneyDisplay.Get()) display->SetActive(isActive);
}
