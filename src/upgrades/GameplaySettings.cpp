/*
 * Binds the keys of the gameplaySettings section to fields, with the range allowed for each plain
 * number.
 */
#include "upgrades/GameplaySettings.h"

namespace QVGameSettings::GameSettings {

void GameplaySettings::AddMappings(MappingVisitor& m) {
    // Positive excludes 0 for the two cooldowns, whereas the starting budget below may be 0.
    m.Map("forceConnectionCooldown", forceConnectionCooldown, false, ValueRange::Positive);
    m.Map("ratingPopupCooldown", ratingPopupCooldown, false, ValueRange::Positive);
    // Passed as a whole object, as upgrades is, so the keys inside it are not listed here.
    m.Map("rewardVideos", rewardVideos, false);
    m.Map("startingBudget", startingBudget, false, ValueRange::NonNegative);
    m.Map("upgrades", upgrades, false);
}

}  // namespace QVGameSettings::GameSettings
