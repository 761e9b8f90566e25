// Starts the social network's app-activation reports: once the SDK is initialised, and again
// each time the app comes back from a pause.
#pragma once
#include "platform/Component.h"

namespace Ostrel::Analytic {

class Analytics : public Component {
public:
    void Awake() override;
    void OnApplicationPause(bool paused) override;

    // The publisher's level and init reports; nothing is sent for them.
    static void LevelStart() {}
    static void LevelEnd() {}
    static void Init() {}
};

}  // namespace Ostrel::Analytic
