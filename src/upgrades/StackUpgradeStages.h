// A carried-stack level: the stack's capacity grows by the level step.
#pragma once
#include "upgrades/PlayerUpgradeStage.h"
#include "upgrades/StageValues.h"

// Capacity() goes back through PreviousStage to the start capacity and caches each level's result.
// The fraction is lost at every level: from 5 with step 2.7 come 7, then 9, not 10.
template <typename T>
class StackUpgradeStages : public PlayerUpgradeStage<T> {
public:
    int Capacity() {
        if (!_capacityCached) {
            auto* previous = dynamic_cast<StackUpgradeStages<T>*>(this->PreviousStage);
            _capacity = previous
                            ? stage_values::AddTruncated(previous->Capacity(), this->_settings.UpgradeStatValueStep)
                            : this->_settings.StartCapacity;
            _capacityCached = true;
        }
        return _capacity;
    }

private:
    bool _capacityCached = false;
    int _capacity = 0;
};
