#include "events/EventsState.h"
#include <cmath>
#include "events/CashRainController.h"
#include "events/Extratrader.h"
#include "platform/GameObject.h"
#include "platform/ParticleEffect.h"
#include "platform/Transform.h"
#include "workers/SlaveBehaviorInstruction.h"
#include "player/PlayerController.h"
#include "production/AutoConvertEventController.h"

namespace {

nlohmann::json Seconds(float t) {
    if (t < 0) return nullptr;
    // Rounded to the frame's millisecond so dumps stay stable across builds.
    return std::round(static_cast<double>(t) * 1000.0) / 1000.0;
}

nlohmann::json Gate(const ConditionalPerformer& gate) {
    return {{"blocked", gate.IsBlocked()},
            {"allowPending", gate.IsAllowPending()},
            {"blockers", gate.ConditionsNames()}};
}

}  // namespace

nlohmann::json EventsState::Describe(const CashRainController* cashRain, const AutoConvertEventController* autoConvert,
                                     PlayerController* player) {
    nlohmann::json out = nlohmann::json::object();
    if (cashRain) {
        nlohmann::json j = Gate(cashRain->rewardPerformer);
        j["state"] = CashRainStateName(cashRain->CurrentState());
        j["nextDue"] = Seconds(cashRain->NextOfferAt());
        j["canStart"] = cashRain->IsCanStart();
        j["cooldown"] = cashRain->rewardInterval;
        j["duration"] = cashRain->rewardTime;
        j["owed"] = cashRain->OwedUnits();
        j["offerWithAd"] = cashRain->OfferIsPlayReward();
        if (player) j["collected"] = player->CashRainResourceCount();
        out["cashRain"] = j;
    }
    if (autoConvert) {
        nlohmann::json j = Gate(autoConvert->activatePerformer);
        const char* state = autoConvert->IsRunning() ? "Running" : autoConvert->IsActive() ? "Offered" : "Waiting";
        j["state"] = state;
        j["nextDue"] = Seconds(autoConvert->NextOfferAt());
        j["endsAt"] = Seconds(autoConvert->EndsAt());
        j["canShowScreen"] = autoConvert->IsCanShowScreen();
        j["cooldown"] = autoConvert->StartDelay;
        j["duration"] = autoConvert->Duration;
        if (player) j["converting"] = player->AutoConvertPickedResource;
        out["autoExchange"] = j;
    }
    if (player) {
        nlohmann::json j = Gate(player->allowProgressPerformer);
        j["state"] = player->IsCanFillProgress() ? "Allowed" : "Stopped";
        out["progress"] = j;
    }
    return out;
}

nlohmann::json EventsState::DescribeTrader(const Extratrader& trader) {
    nlohmann::json j = Gate(trader.activatePerformer);
    j["state"] = ExtratraderStateName(trader.CurrentState());
    j["nextDue"] = Seconds(trader.NextVisitAt());
    j["workEndsAt"] = Seconds(trader.WorkEndsAt());
    j["canActivate"] = trader.IsCanActivate();
    const GameObject* visual = trader.visualModule.visual.Get();
    j["visible"] = visual && visual->activeInHierarchy();
    const Transform* base = trader.DefaultPosition();
    j["base"] = base ? nlohmann::json(base->gameObject().name) : nlohmann::json(nullptr);
    j["carried"] = trader.Carried();
    const SlaveBehaviorInstruction* b = trader.slaveBehaviorInstruction.get();
    j["delivered"] = b ? b->Delivered() : 0;
    j["behaviour"] = SlaveBehaviorStateName(b ? b->State() : SlaveBehaviorState::Idle);
    const ParticleEffect* burst = trader.disablePS.Get();
    j["burst"] = burst && burst->isPlaying();
    j["cooldown"] = trader.rewardInterval;
    j["duration"] = trader.rewardTime;
    return j;
}
