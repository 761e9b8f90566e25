// The table of every resource kind in its fixed order, with each kind's starting amount.
#pragma once
#include <memory>
#include <optional>
#include <vector>
#include "core/CurrencyType.h"
#include "core/ResourceCount.h"
#include "core/ResourceData.h"

class Resource;

// A kind's number is its position in resourcesCount. Saves store kinds by that number, so
// entries may be appended but never reordered or removed. The default table's order:
//   0 "Dollar", 1 "Exchange" (Bitcoin), 2 "Ethereum", 3 "Dogecoin", 4 "Supercoin".
class ListResources {
public:
    ListResources();
    ~ListResources();
    ListResources(const ListResources&) = delete;
    ListResources& operator=(const ListResources&) = delete;

    std::vector<ResourceCount> resourcesCount;
    // The starting budget has been applied this run.
    bool ConfigLoaded = false;

    // The table the game uses; the default table builds its own kinds and owns them.
    static std::unique_ptr<ListResources> CreateDefault();

    static ListResources* Instance() { return _instance; }
    // Registers this table unless one is registered already (the first one stays).
    void Singleton();
    // Forgets the registered table: a new run in the same process (tools, tests).
    static void ResetInstance() { _instance = nullptr; }

    // The kind at position number; nullptr (with an error line) outside the table.
    Resource* GetResource(int number);
    // First entry whose kind asset's name equals the currency's name exactly; nullptr when none.
    Resource* GetResource(CurrencyType type);
    // Sets the count of every entry whose kind asset's name matches; does not load the configuration.
    void SetResource(CurrencyType type, int newAmount);
    // Position of the first entry of that kind; -1 (with an error line) when it is not in the table.
    int GetNumber(const Resource* resource);
    void CheckToLoadConfig();
    // Applies the starting budget from the game settings.
    void LoadConfig();

    // Where LoadConfig reads the starting budget. The settings tree sits above the resource
    // kinds, so it plugs its reader in here; with none, or no value, the counts stay as they are.
    using StartingBudgetSource = std::optional<int> (*)();
    static void SetStartingBudgetSource(StartingBudgetSource source) { _startingBudgetSource = source; }

    // Save-file conversions of one amount.
    ResourceData ToData(const ResourceCount& count);
    ResourceCount FromData(const ResourceData& data);

    // Kinds built by CreateDefault (the table entries point at these).
    std::vector<std::unique_ptr<Resource>> ownedKinds;

private:
    static inline ListResources* _instance = nullptr;
    static inline StartingBudgetSource _startingBudgetSource = nullptr;
};
