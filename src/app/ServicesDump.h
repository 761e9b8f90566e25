// The dump sections of the services and the screens: advertisements, analytics, pop-ups, links,
// and the state of every upgrade screen and reward panel.
#pragma once
#include <nlohmann/json.hpp>

class Scene;

namespace ServicesDump {
// Requests and their answers, the one playing, the banner, the network's settings.
nlohmann::json Ads();
// The latest events with their parameters, how many in all, the uploader's queue.
nlohmann::json Analytics();
// Open pop-ups, the latest shown, the links asked for, the connection check and the rating prompt.
nlohmann::json Services(Scene& scene);
// Each upgrade screen (shown, its buttons, the money offer) and each other reward panel.
nlohmann::json Screens(Scene& scene);
}  // namespace ServicesDump
