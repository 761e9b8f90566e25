// Save record of a storage: the stored items by kind and count, its level and capacity.
#pragma once
#include <utility>
#include <vector>
#include "core/ResourceData.h"
#include "upgrades/ObjectData.h"

class StorageData : public ObjectData {
public:
    StorageData() = default;
    StorageData(std::vector<ResourceData> resourceCounts_, int level_, int capacity_, int price_)
        : ObjectData(level_, price_), resourceCounts(std::move(resourceCounts_)), capacity(capacity_) {}

    static const SaveSchema& RecordSchema();
    const SaveSchema* Schema() const override { return &RecordSchema(); }

    std::vector<ResourceData> resourceCounts;
    // Capacity when saved; informational only, the level decides the capacity on load.
    int capacity = 0;
};
