// The one access point to the publisher's services, grouped as the game uses them.
#pragma once
#include "services/AdsService.h"
#include "services/AnalyticsService.h"
#include "services/CoreService.h"
#include "services/GameSettingsService.h"
#include "services/LocalisationService.h"
#include "services/RatingService.h"
#include "services/ServerService.h"
#include "services/SocialSdk.h"

class Umbrella {
public:
    static GameSettingsService& GameSettings();
    static AdsService& Ads();
    static AnalyticsService& Analytics();
    static CoreService& Core();
    static LocalisationService& Localisation();
    static RatingService& Rating();
    static ServerService& Server();
    // The social network's SDK (app activations); not a group of the publisher's, kept here so
    // a reset starts it afresh with the rest.
    static SocialSdk& Social();

    // Fresh back-ends for every group (a new run in the same process: tests, tools).
    // References to the old groups must not be kept across it.
    static void Reset();
};
