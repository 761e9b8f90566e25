/*
 * Keeps one set of service objects for the whole process and hands out references into it. Each
 * accessor goes through Instance(), which builds the set on first use, so no explicit start-up
 * call is needed. Reset swaps the whole set at once, which ends the life of every object handed
 * out earlier.
 */
#include "services/Umbrella.h"
#include <memory>

namespace {

// Members are constructed in this order and destroyed in reverse, which matters if one service
// comes to depend on another.
struct Groups {
    GameSettingsService gameSettings;
    AdsService ads;
    AnalyticsService analytics;
    CoreService core;
    LocalisationService localisation;
    RatingService rating;
    ServerService server;
    SocialSdk social;
};

// Returns the owning pointer by reference, not the groups themselves, so that Reset can put a new
// set in its place.
std::unique_ptr<Groups>& Instance() {
    static std::unique_ptr<Groups> groups = std::make_unique<Groups>();
    return groups;
}

}  // namespace

GameSettingsService& Umbrella::GameSettings() { return Instance()->gameSettings; }
AdsService& Umbrella::Ads() { return Instance()->ads; }
AnalyticsService& Umbrella::Analytics() { return Instance()->analytics; }
CoreService& Umbrella::Core() { return Instance()->core; }
LocalisationService& Umbrella::Localisation() { return Instance()->localisation; }
RatingService& Umbrella::Rating() { return Instance()->rating; }
ServerService& Umbrella::Server() { return Instance()->server; }
SocialSdk& Umbrella::Social() { return Instance()->social; }

// The new set is fully built before the old one is destroyed, so both exist for a moment; if a
// constructor throws, the old set stays in use.
void Umbrella::Reset() { Instance() = std::make_unique<Groups>(); }
