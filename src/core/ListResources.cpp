/*
 * Holds the resource kinds with their amounts and translates between pointers, names and the
 * numbers used in saves. A kind's number is its position in resourcesCount, so order matters. The
 * starting budget is fetched lazily: the first GetResource or GetNumber call runs
 * CheckToLoadConfig, which writes the budget into the dollar entry once.
 */
#include "core/ListResources.h"
#include <fmt/format.h>
#include <string>
#include "core/Resource.h"
#include "platform/Debug.h"
#include "platform/Log.h"

namespace {

struct KindRow {
    const char* assetName;
    const char* analyticsId;
    const char* icon;
    int startCount;
};

// Fixed order: the row number is the kind number written into saves. Append only.
// Dollars start at 0 here; the starting budget of the settings replaces it at the first lookup.
constexpr KindRow kDefaultKinds[] = {
    {"Dollar", "dollar", "dollar", 0},          {"Exchange", "bitcoin", "bitcoin", 0},
    {"Ethereum", "ethereum", "ethereum", 0},    {"Dogecoin", "dogecoin", "dogecoin", 0},
    {"Supercoin", "supercoin", "supercoin", 0},
};

}  // namespace

ListResources::ListResources() = default;
ListResources::~ListResources() = default;

std::unique_ptr<ListResources> ListResources::CreateDefault() {
    auto table = std::make_unique<ListResources>();
    for (const KindRow& row : kDefaultKinds) {
        table->ownedKinds.push_back(
            std::make_unique<Resource>(row.assetName, row.analyticsId, Sprite::MakeIcon(row.icon)));
        // The entry borrows the kind that ownedKinds owns; each Resource has its own allocation,
        // so growing the vector does not move it.
        table->resourcesCount.emplace_back(table->ownedKinds.back().get(), row.startCount);
    }
    return table;
}

void ListResources::Singleton() {
    // The first table registered stays until the instance is reset.
    if (_instance == nullptr) _instance = this;
}

Resource* ListResources::GetResource(int number) {
    CheckToLoadConfig();
    if (number < 0 || number >= static_cast<int>(resourcesCount.size())) {
        // A save naming a kind that is not in the table: the amount is dropped, not the game.
        Log::Notice(LogLevel::Error, fmt::format("ListResources: no resource kind number {0}", number));
        return nullptr;
    }
    return resourcesCount[static_cast<std::size_t>(number)].resource;
}

// Goes by name because enumerator values are not kind numbers: Exchange is 0 in the enum but row 1
// in the default table.
Resource* ListResources::GetResource(CurrencyType type) {
    CheckToLoadConfig();
    const std::string name = CurrencyTypeName(type);
    for (const ResourceCount& entry : resourcesCount)
        if (entry.resource && entry.resource->name == name) return entry.resource;
    return nullptr;
}

// Must not call CheckToLoadConfig: LoadConfig comes through here before ConfigLoaded is set, so
// that would recurse without end. A dollar amount set before the first lookup can be replaced by
// the budget.
void ListResources::SetResource(CurrencyType type, int newAmount) {
    const std::string name = CurrencyTypeName(type);
    for (ResourceCount& entry : resourcesCount)
        if (entry.resource && entry.resource->name == name) entry.count = newAmount;
}

// Matches by pointer, not by name; an unlisted kind is logged and gives -1.
int ListResources::GetNumber(const Resource* resource) {
    CheckToLoadConfig();
    for (std::size_t i = 0; i < resourcesCount.size(); ++i)
        if (resourcesCount[i].resource == resource) return static_cast<int>(i);
    Log::Notice(LogLevel::Error, fmt::format("ListResources: resource kind {0} is not in the table",
                                             resource ? resource->name : std::string("(none)")));
    return -1;
}

void ListResources::CheckToLoadConfig() {
    if (ConfigLoaded) return;
    LoadConfig();
    // Set even when no budget was found, so the source is not asked again.
    ConfigLoaded = true;
}

void ListResources::LoadConfig() {
    if (!_startingBudgetSource) return;
    if (const std::optional<int> budget = _startingBudgetSource()) SetResource(CurrencyType::Dollar, *budget);
}

ResourceData ListResources::ToData(const ResourceCount& count) {
    return ResourceData(GetNumber(count.resource), count.count);
}

// An unknown number yields a null kind beside the saved amount, so check the resource before using
// it.
ResourceCount ListResources::FromData(const ResourceData& data) {
    return ResourceCount(GetResource(data.numberResource), data.countResource);
}
