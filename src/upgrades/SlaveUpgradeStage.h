// A worker level: walking speed grows by a fraction, carrying capacity by a fixed step.
// The speed is multiplied by (1 + step) in single precision, as the stat line's percentages
// were worked out (3 × 1.1 × 1.1 reads 121%, where 3 + 0.3 + 0.33 would truncate to 120%).
#pragma once
#include "upgrades/StageValues.h"
#include "upgrades/UpgradeStage.h"

class SlaveUpgradeStage : public UpgradeStage<SlaveUpgradeStageSettings> {
public:
    float MoveSpeed() {
        if (!_speedCached) {
            auto* previous = dynamic_cast<SlaveUpgradeStage*>(PreviousStage);
            _moveSpeed = previous ? previous->MoveSpeed() * (1.0f + SpeedUpgradeStep) : StartSpeed;
            _speedCached = true;
        }
        return _moveSpeed;
    }

    int MaxCountResources() {
        if (!_capacityCached) {
            auto* previous = dynamic_cast<SlaveUpgradeStage*>(PreviousStage);
            _maxCount = previous ? previous->MaxCountResources() + CapacityUpgradeStep : StartCapacity;
            _capacityCached = true;
        }
        return _maxCount;
    }

    // The worker level keeps these four beside its settings copy (same values).
    void SetSettings(const SlaveUpgradeStageSettings& settings, UpgradeStage<SlaveUpgradeStageSettings>* previousStage,
                     int currentLevel) override {
        UpgradeStage<SlaveUpgradeStageSettings>::SetSettings(settings, previousStage, currentLevel);
        StartSpeed = settings.StartSpeed;
        StartCapacity = settings.StartCapacity;
        SpeedUpgradeStep = settings.SpeedUpgradeStep;
        CapacityUpgradeStep = settings.CapacityUpgradeStep;
    }

    float StartSpeed = 0.0f;
    int StartCapacity = 0;
    float SpeedUpgradeStep = 0.0f;
    int CapacityUpgradeStep = 0;

private:
    bool _speedCached = false;
    bool _capacityCached = false;
    float _moveSpeed = 0.0f;
    int _maxCount = 0;
};
