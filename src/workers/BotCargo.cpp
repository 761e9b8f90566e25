/*
 * Turns a worker's load into a storage record and back. Saving asks the worker for its counts and
 * converts them through the resource table; loading filters and caps the saved counts, then hands
 * them to the worker, which decides when they go onto its back.
 */
#include "workers/BotCargo.h"
#include <fmt/format.h>
#include "core/ListResources.h"
#include "platform/Debug.h"
#include "platform/GameObject.h"
#include "production/StorageData.h"
#include "workers/Slave.h"

void BotCargo::SetData(std::shared_ptr<SaveRecord> data) {
    Slave* owner = slave.Get();
    if (!data || !owner) return;
    auto record = std::dynamic_pointer_cast<StorageData>(data);
    if (!record) {
        Debug::LogError(
            fmt::format("{0}: the saved load is not a storage record; nothing restored", gameObject().name));
        return;
    }
    ListResources* table = ListResources::Instance();
    if (!table) return;
    std::vector<ResourceCount> counts;
    int total = 0;
    for (const ResourceData& saved : record->resourceCounts) {
        if (saved.countResource <= 0) continue;
        ResourceCount c = table->FromData(saved);
        // A kind the table does not know is dropped before it can use up the item limit.
        if (!c.resource) continue;
        if (total + c.count > kMaxRestoredItems) {
            Debug::LogWarning(fmt::format("{0}: saved load of {1} items is beyond {2}; cut down", gameObject().name,
                                          total + c.count, kMaxRestoredItems));
            // With 480 items accepted and 50 more saved, 530 exceeds 500, so 20 are kept; later
            // kinds are then cut to 0 and left out.
            c.count = kMaxRestoredItems - total;
        }
        total += c.count;
        if (c.count > 0) counts.push_back(c);
    }
    owner->SetSavedCargo(std::move(counts));
}

std::shared_ptr<SaveRecord> BotCargo::GetData() {
    std::vector<ResourceData> saved;
    int limit = 0;
    if (Slave* owner = slave.Get()) {
        limit = owner->MaxCountResources();
        if (ListResources* table = ListResources::Instance())
            for (const ResourceCount& c : owner->CarriedResources())
                if (c.resource && c.count > 0) saved.push_back(table->ToData(c));
    }
    return std::make_shared<StorageData>(std::move(saved), 0, limit, 0);
}
