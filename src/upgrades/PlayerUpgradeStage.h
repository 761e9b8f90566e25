// Common base of the player's level classes (stack capacity, movement).
#pragma once
#include "upgrades/UpgradeStage.h"

template <typename T>
class PlayerUpgradeStage : public UpgradeStage<T> {
public:
    ~PlayerUpgradeStage() override = 0;
};

template <typename T>
PlayerUpgradeStage<T>::~PlayerUpgradeStage() = default;
