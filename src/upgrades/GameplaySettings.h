// The game's own section of the settings document.
#pragma once
#include "services/ServerObjectBase.h"
#include "upgrades/RewardVideos.h"
#include "upgrades/Upgrades.h"

namespace QVGameSettings::GameSettings {

class GameplaySettings : public ServerObjectBase {
public:
    int forceConnectionCooldown = 0;  // ms
    int ratingPopupCooldown = 0;      // ms
    RewardVideos rewardVideos;
    // Starting dollars of a new player.
    int startingBudget = 0;
    Upgrades upgrades;
    void AddMappings(MappingVisitor& m) override;
    float ForceConnectionCooldownSeconds() const { return MsToSeconds(forceConnectionCooldown); }
    float RatingPopupCooldownSeconds() const { return MsToSeconds(ratingPopupCooldown); }
};

}  // namespace QVGameSettings::GameSettings
