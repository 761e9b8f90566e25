/*
 * Reports app activation from two places, the Init callback and a resume. Both ask IsInitialized
 * first, so a resume before Init has finished reports nothing.
 */
#include "services/Analytics.h"
#include "services/Umbrella.h"

namespace Ostrel::Analytic {

void Analytics::Awake() {
    Umbrella::Social().Init([] {
        SocialSdk& sdk = Umbrella::Social();
        if (sdk.IsInitialized()) sdk.ActivateApp();
    });
}

void Analytics::OnApplicationPause(bool paused) {
    if (paused) return;
    SocialSdk& sdk = Umbrella::Social();
    if (sdk.IsInitialized()) sdk.ActivateApp();
}

}  // namespace Ostrel::Analytic
