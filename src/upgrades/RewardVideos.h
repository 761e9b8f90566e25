// The settings of the timed bonus events that a rewarded video unlocks.
#pragma once
#include "services/ServerObjectBase.h"

namespace QVGameSettings::GameSettings {

// Document times are milliseconds; the game keeps seconds.
inline float MsToSeconds(int ms) { return static_cast<float>(ms) / 1000.0f; }

// Bound and kept, not used by the game.
class catchTheThief : public ServerObjectBase {
public:
    int Cooldown = 0;
    int inventoryLimit = 0;
    float thiefSpeed = 0.0f;
    void AddMappings(MappingVisitor& m) override;
};

class AutoExchanger : public ServerObjectBase {
public:
    int Cooldown = 0;  // ms
    int duration = 0;  // ms
    void AddMappings(MappingVisitor& m) override;
    float CooldownSeconds() const { return MsToSeconds(Cooldown); }
    float DurationSeconds() const { return MsToSeconds(duration); }
};

class CashRain : public ServerObjectBase {
public:
    int cooldown = 0;  // ms
    int duration = 0;  // ms
    float speedMovement = 0.0f;
    void AddMappings(MappingVisitor& m) override;
    float CooldownSeconds() const { return MsToSeconds(cooldown); }
    float DurationSeconds() const { return MsToSeconds(duration); }
};

class ElectricityProblem : public ServerObjectBase {
public:
    int Cooldown = 0;     // ms
    int boostMining = 0;  // ms
    // Production-time multiplier during the boost, used as is.
    float boostMiningSpeed = 0.0f;
    void AddMappings(MappingVisitor& m) override;
    float CooldownSeconds() const { return MsToSeconds(Cooldown); }
    float BoostMiningSeconds() const { return MsToSeconds(boostMining); }
};

class ExtraTrader : public ServerObjectBase {
public:
    int Cooldown = 0;  // ms
    int duration = 0;  // ms
    void AddMappings(MappingVisitor& m) override;
    float CooldownSeconds() const { return MsToSeconds(Cooldown); }
    float DurationSeconds() const { return MsToSeconds(duration); }
};

class MiningBoost : public ServerObjectBase {
public:
    int boostMining = 0;       // ms
    int boostMiningSpeed = 0;  // percent of production time saved
    int cooldown = 0;          // ms
    void AddMappings(MappingVisitor& m) override;
    float BoostMiningSeconds() const { return MsToSeconds(boostMining); }
    // The farm's production-time decrease during the boost, as a fraction.
    float BoostMiningDecrease() const { return static_cast<float>(boostMiningSpeed) / 100.0f; }
    float CooldownSeconds() const { return MsToSeconds(cooldown); }
};

class SpecialCoinsRoom1 : public ServerObjectBase {
public:
    int cooldown = 0;  // ms
    float rewardMultiplier = 0.0f;
    void AddMappings(MappingVisitor& m) override;
    float CooldownSeconds() const { return MsToSeconds(cooldown); }
};

// Bound and kept, not used by the game.
class SpecialCoinsRoom2 : public ServerObjectBase {
public:
    int cooldown = 0;
    float rewardMultiplier = 0.0f;
    void AddMappings(MappingVisitor& m) override;
};

class RewardVideos : public ServerObjectBase {
public:
    catchTheThief catchThief;
    AutoExchanger autoExchanger;
    CashRain cashRain;
    ElectricityProblem electricityProblem;
    ExtraTrader extraTrader;
    MiningBoost miningBoost;
    // Reward multiplier of farms and banks.
    float rewardMultiplier = 0.0f;
    SpecialCoinsRoom1 specialCoinsRoom1;
    SpecialCoinsRoom2 specialCoinsRoom2;
    void AddMappings(MappingVisitor& m) override;
};

}  // namespace QVGameSettings::GameSettings
