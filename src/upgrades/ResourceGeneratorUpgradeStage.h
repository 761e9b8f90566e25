// A farm production level: the production time shrinks by a fraction per level.
#pragma once
#include "upgrades/StageValues.h"
#include "upgrades/UpgradeStage.h"

class ResourceGeneratorUpgradeStage : public UpgradeStage<ResourceGeneratorUpgradeStageSettings> {
public:
    // Seconds per produced item.
    float Time() {
        if (!_timeCached) {
            auto* previous = dynamic_cast<ResourceGeneratorUpgradeStage*>(PreviousStage);
            _time =
                previous ? stage_values::Shrink(previous->Time(), _settings.UpgradeStatValueStep) : _settings.StartTime;
            _timeCached = true;
        }
        return _time;
    }

private:
    bool _timeCached = false;
    float _time = 0.0f;
};
