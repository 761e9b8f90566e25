// An exchanger speed level: the speed grows by a fraction per level.
#pragma once
#include "upgrades/StageValues.h"
#include "upgrades/UpgradeStage.h"

class ExchangerUpgradeStage : public UpgradeStage<ExchangerUpgadeStageSettings> {
public:
    float Speed() {
        if (!_speedCached) {
            auto* previous = dynamic_cast<ExchangerUpgradeStage*>(PreviousStage);
            _speed =
                previous ? stage_values::Grow(previous->Speed(), _settings.UpgradeStatValueStep) : _settings.StartSpeed;
            _speedCached = true;
        }
        return _speed;
    }

private:
    bool _speedCached = false;
    float _speed = 0.0f;
};
