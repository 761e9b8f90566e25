// A storage level: its capacity grows by the level step.
#pragma once
#include "upgrades/StageValues.h"
#include "upgrades/UpgradeStage.h"

// Works out a storage level's capacity on demand by walking back through the previous levels. The
// first call recurses down the chain until a level has no previous stage of this same type, which
// supplies StartCapacity; each level above then adds its own step and caches the result. With
// StartCapacity 30 and a step of 10, the first level gives 30 and the second passes 30 and 10 to
// AddTruncated. Settings and the previous stage must be in place before the first call, because
// the cached value is not recomputed afterwards.
class BuildingStorageUpgradeStage : public UpgradeStage<StorageUpgradeStageSettings> {
public:
    int StorageCapacity() {
        if (!_capacityCached) {
            // The cast gives null both for a missing previous stage and for one of another type,
            // and either case starts the chain here.
            auto* previous = dynamic_cast<BuildingStorageUpgradeStage*>(PreviousStage);
            _capacity = previous
                            ? stage_values::AddTruncated(previous->StorageCapacity(), _settings.UpgradeStatValueStep)
                            : _settings.StartCapacity;
            // A separate flag marks the cache as filled, so a capacity of 0 is remembered like any
            // other value.
            _capacityCached = true;
        }
        return _capacity;
    }

private:
    bool _capacityCached = false;
    int _capacity = 0;
};
