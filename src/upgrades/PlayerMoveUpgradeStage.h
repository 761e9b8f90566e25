// A player movement level: walking speed grows and turning time shrinks by a fraction per level.
#pragma once
#include "upgrades/PlayerUpgradeStage.h"
#include "upgrades/StageValues.h"

// Walks PreviousStage back to a level without one, takes the start value there and applies one
// step per level on the way forward. Each level computes speed and time on first request and keeps
// them, so its settings and previous stage must be in place before either is asked.
class PlayerMoveUpgradeStage : public PlayerUpgradeStage<PlayerMoveUpgradeSettings> {
public:
    float MoveSpeed() {
        if (!_speedCached) {
            auto* previous = dynamic_cast<PlayerMoveUpgradeStage*>(PreviousStage);
            _moveSpeed = previous ? stage_values::Grow(previous->MoveSpeed(), _settings.UpgradeStatValueStep)
                                  : _settings.StartSpeed;
            _speedCached = true;
        }
        return _moveSpeed;
    }

    float RotateTime() {
        if (!_rotateCached) {
            auto* previous = dynamic_cast<PlayerMoveUpgradeStage*>(PreviousStage);
            // Steps compound: from 2 s with step 0.1 come 1.8, then 1.62.
            _rotateTime = previous ? stage_values::Shrink(previous->RotateTime(), _settings.UpgradeStatValueStep)
                                   : _settings.StartRotateTime;
            _rotateCached = true;
        }
        return _rotateTime;
    }

private:
    bool _speedCached = false;
    bool _rotateCached = false;
    float _moveSpeed = 0.0f;
    float _rotateTime = 0.0f;
};
