// Settings of one upgrade level: the price chain's numbers and the step of the improved value.
#pragma once
#include <string>
#include <vector>
#include <glm/vec4.hpp>
#include "platform/ParticleEffect.h"
#include "platform/Ref.h"
#include "platform/ui/Sprite.h"

class UpgradeStageSettings {
public:
    UpgradeStageSettings() = default;
    virtual ~UpgradeStageSettings() = default;

    // Per-level step of the improved value (its meaning depends on the chain).
    float UpgradeStatValueStep = 0.0f;
    // Fraction of the previous price added per level.
    float PriceX = 1.0f;
    // Extra price step; grows every IncreaseXAdditionPeriod levels.
    float XAddition = 1.0f;
    float IncreaseXAdditionValue = 1.0f;
    std::string UpgradeName;
    // Price of level 0, i.e. the purchase price.
    int StartPrice = 0;
    glm::vec4 UpgradeColor{0.0f};
    Sprite UpgradeSprite;
    // Effects played when a level becomes current through an upgrade.
    std::vector<Ref<ParticleEffect>> Particles;

    int IncreaseXAdditionPeriod() const { return _increaseXAdditionPeriod; }
    // Below 2 means every level: stored as 1, so the period test never divides by zero.
    void SetIncreaseXAdditionPeriod(int value) { _increaseXAdditionPeriod = value < 2 ? 1 : value; }

    UpgradeStageSettings GetClone() const { return *this; }

private:
    int _increaseXAdditionPeriod = 1;
};

class StorageUpgradeStageSettings : public UpgradeStageSettings {
public:
    int StartCapacity = 0;
    StorageUpgradeStageSettings GetClone() const { return *this; }
};

// The spelling is the one the game's data uses.
class ExchangerUpgadeStageSettings : public UpgradeStageSettings {
public:
    float StartSpeed = 0.0f;
    ExchangerUpgadeStageSettings GetClone() const { return *this; }
};

class PlayerMoveUpgradeSettings : public UpgradeStageSettings {
public:
    float StartSpeed = 0.0f;
    float StartRotateTime = 0.0f;
    PlayerMoveUpgradeSettings GetClone() const { return *this; }
};

class ResourceGeneratorUpgradeStageSettings : public UpgradeStageSettings {
public:
    // Production time of level 0, in seconds.
    float StartTime = 0.0f;
    ResourceGeneratorUpgradeStageSettings GetClone() const { return *this; }
};

class SlaveUpgradeStageSettings : public UpgradeStageSettings {
public:
    int StartCapacity = 0;
    int CapacityUpgradeStep = 0;
    float StartSpeed = 0.0f;
    float SpeedUpgradeStep = 0.0f;
    SlaveUpgradeStageSettings GetClone() const { return *this; }
};
