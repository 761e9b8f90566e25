/*
 * Counts each request but logs the prompt only for the first.
 */
#include "services/RatingService.h"
#include "services/ServicesLog.h"

void RatingService::TryShowRatingPopUp() {
    ++_tries;
    if (_prompted) return;
    _prompted = true;
    services_log::Info("Rating: prompt");
}
