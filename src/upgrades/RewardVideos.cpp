/*
 * Ties each bonus event's fields to document keys and to the range its numbers must keep.
 * RewardVideos is the root: it maps the events as nested sections, and each section's own
 * AddMappings covers its fields.
 */
#include "upgrades/RewardVideos.h"

namespace QVGameSettings::GameSettings {

// Several keys end (or start) with a blank: that blank is part of the key.

void catchTheThief::AddMappings(MappingVisitor& m) {
    // The key must match to the character: this one has a capital and a trailing blank, while
    // other sections use a plain "cooldown".
    m.Map("Cooldown ", Cooldown, false, ValueRange::NonNegative);
    m.Map("inventoryLimit", inventoryLimit, false, ValueRange::NonNegative);
    m.Map("thiefSpeed", thiefSpeed, false, ValueRange::NonNegative);
}

void AutoExchanger::AddMappings(MappingVisitor& m) {
    // Positive excludes 0, unlike the NonNegative cooldown of catchTheThief.
    m.Map("Cooldown ", Cooldown, false, ValueRange::Positive);
    m.Map("duration", duration, false, ValueRange::Positive);
}

void CashRain::AddMappings(MappingVisitor& m) {
    m.Map("cooldown", cooldown, false, ValueRange::Positive);
    m.Map("duration", duration, false, ValueRange::Positive);
    m.Map("speedMovement", speedMovement, false, ValueRange::NonNegative);
}

void ElectricityProblem::AddMappings(MappingVisitor& m) {
    m.Map("Cooldown ", Cooldown, false, ValueRange::Positive);
    m.Map("boostMining", boostMining, false, ValueRange::Positive);
    // A multiplier of production time, not a percentage: 0.5 halves the time, and 0 would leave
    // none.
    m.Map("boostMiningSpeed", boostMiningSpeed, false, ValueRange::Positive);
}

void ExtraTrader::AddMappings(MappingVisitor& m) {
    m.Map("Cooldown ", Cooldown, false, ValueRange::Positive);
    m.Map("duration", duration, false, ValueRange::Positive);
}

void MiningBoost::AddMappings(MappingVisitor& m) {
    m.Map("boostMining", boostMining, false, ValueRange::Positive);
    // 100 % or more would make production time zero or negative.
    m.Map("boostMiningSpeed", boostMiningSpeed, false, ValueRange::Percent);
    m.Map("cooldown", cooldown, false, ValueRange::Positive);
}

void SpecialCoinsRoom1::AddMappings(MappingVisitor& m) {
    m.Map("cooldown", cooldown, false, ValueRange::Positive);
    m.Map("rewardMultiplier", rewardMultiplier, false, ValueRange::NonNegative);
}

void SpecialCoinsRoom2::AddMappings(MappingVisitor& m) {
    // Zero is accepted here, while the first room's cooldown must be above it.
    m.Map("cooldown", cooldown, false, ValueRange::NonNegative);
    m.Map("rewardMultiplier", rewardMultiplier, false, ValueRange::NonNegative);
}

void RewardVideos::AddMappings(MappingVisitor& m) {
    // The blank leads in this key, and the member is catchThief because catchTheThief is the type.
    m.Map(" catchTheThief", catchThief, false);
    m.Map("autoExchanger", autoExchanger, false);
    m.Map("cashRain", cashRain, false);
    m.Map("electricityProblem", electricityProblem, false);
    m.Map("extraTrader", extraTrader, false);
    m.Map("miningBoost", miningBoost, false);
    m.Map("rewardMultiplier", rewardMultiplier, false, ValueRange::NonNegative);
    m.Map("specialCoinsRoom1", specialCoinsRoom1, false);
    m.Map("specialCoinsRoom2", specialCoinsRoom2, false);
}

}  // namespace QVGameSettings::GameSettings
