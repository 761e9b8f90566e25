/*
 * Turns the live state of the timed events into JSON. Describe creates the object and
 * DescribeBonuses adds further sections to the same one, while DescribeTrader returns an object of
 * its own. A section starts from Gate, which supplies the blocking fields, and then gets its
 * state, times and settings. A null controller leaves its section out, so a reader has to expect
 * missing keys.
 */
#include "events/EventsState.h"
#include <cmath>
#include "events/CashRainController.h"
#include "events/ElectricityShutDownController.h"
#include "events/Extratrader.h"
#include "platform/GameObject.h"
#include "platform/ParticleEffect.h"
#include "platform/Transform.h"
#include "player/SuperCoinResource3D.h"
#include "production/BoostsController.h"
#include "production/Farm.h"
#include "production/GenerateResourceModule.h"
#include "production/SupercoinGenerator.h"
#include "production/SupercoinsGeneratorsController.h"
#include "workers/SlaveBehaviorInstruction.h"
#include "world/Chunk.h"
#include "player/PlayerController.h"
#include "production/AutoConvertEventController.h"

namespace {

nlohmann::json Seconds(float t) {
    if (t < 0) return nullptr;
    // Rounded to the frame's millisecond so dumps stay stable across builds.
    return std::round(static_cast<double>(t) * 1000.0) / 1000.0;
}

// The nested braces make a JSON object because each inner pair starts with a string; callers then
// add their own keys to it.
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
        // Without a player this one key is missing while the rest of the section stays.
        if (player) j["collected"] = player->CashRainResourceCount();
        out["cashRain"] = j;
    }
    if (autoConvert) {
        nlohmann::json j = Gate(autoConvert->activatePerformer);
        // Running is tested first, so an event that is both running and active reads as Running.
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

// Writes into the caller's object, which must be a JSON object or null, since a string key on
// another JSON type throws.
void EventsState::DescribeBonuses(nlohmann::json& out, const SupercoinsGeneratorsController* superCoins,
                                  const BoostsController* boosts, const ElectricityShutDownController* powerCut,
                                  const std::vector<Chunk*>& chunks) {
    // Farms by room and name, as the world section names buildings.
    auto farmName = [](const Farm& farm) {
        // Gives "Room/Farm", or just "Farm" when the farm has no room. The result is used as a
        // key, so two farms with the same full name would share one entry.
        const Chunk* room = farm.CurrentChunk();
        return (room ? room->gameObject().name + "/" : std::string()) + farm.gameObject().name;
    };
    if (superCoins) {
        nlohmann::json j = Gate(superCoins->generatePerformer);
        j["state"] = superCoins->IsArmed() ? "Armed" : "Waiting";
        j["nextDue"] = Seconds(superCoins->NextAttemptAt());
        j["canGenerate"] = superCoins->IsCanGenerate;
        j["cooldown"] = superCoins->SupercoinSpawnDelay;
        nlohmann::json coins = nlohmann::json::object();
        // A null room yields an empty list, so the inner loop does nothing for it.
        for (const Chunk* chunk : chunks)
            for (const Farm* farm : chunk ? chunk->farms : std::vector<Farm*>{}) {
                const SupercoinGenerator* g = farm ? farm->SupercoinGenerator() : nullptr;
                // Farms without a generator get no entry, unlike in the boost section below, which
                // lists each non-null farm.
                if (!g) continue;
                const SuperCoinResource3D* coin = g->SuperCoin();
                coins[farmName(*farm)] = {{"playerInRange", g->PlayerInRange()},
                                          {"armed", static_cast<bool>(g->OnPlayerInRange)},
                                          {"coin", coin != nullptr},
                                          {"coinShown", coin && coin->gameObject().activeInHierarchy()}};
            }
        j["farms"] = coins;
        out["superCoins"] = j;
    }
    if (boosts) {
        nlohmann::json j = Gate(boosts->boostPerformer);
        const Farm* chosen = boosts->openedFarm.Get();
        bool running = false;
        nlohmann::json boosted = nlohmann::json::object();
        for (const Chunk* chunk : chunks)
            for (const Farm* farm : chunk ? chunk->farms : std::vector<Farm*>{}) {
                if (!farm) continue;
                // The period is that of the last non-null module, while one sped-up module is
                // enough for boosted: modules at 2 s (sped up) and 5 s give boosted true and
                // period 5. A farm without modules shows -1, since this value does not pass
                // through Seconds.
                float period = -1.0f;
                bool fast = false;
                for (const GenerateResourceModule* m : farm->generateResourceModules)
                    if (m) {
                        period = m->EffectiveTime();
                        fast = fast || m->SpawnTimeDecrease() > 0.0f;
                    }
                boosted[farmName(*farm)] = {{"boosted", fast}, {"period", period}, {"offered", farm->BoostIsAvaible}};
                // Just the chosen farm counts here: another farm that is sped up shows in the list
                // but leaves the state at Waiting.
                running = running || (fast && farm == chosen);
            }
        // Written after the loop because running is known only then. An open offer wins over a
        // running boost.
        j["state"] = chosen && chosen->BoostIsAvaible ? "Offered" : running ? "Running" : "Waiting";
        j["farm"] = chosen ? nlohmann::json(farmName(*chosen)) : nlohmann::json(nullptr);
        j["nextDue"] = Seconds(boosts->NextOfferAt());
        j["canBoost"] = boosts->IsCanBoost();
        j["cooldown"] = boosts->ActivateBoostDelay;
        j["farms"] = boosted;
        out["miningBoost"] = j;
    }
    if (powerCut) {
        nlohmann::json j = Gate(powerCut->activatePerformer);
        // Due means the cooldown is over and the routine is still waiting for the gate.
        j["state"] = powerCut->IsShown() ? "Shown" : powerCut->IsDue() ? "Due" : "Waiting";
        j["nextDue"] = Seconds(powerCut->NextShowAt());
        j["canShowScreen"] = powerCut->IsCanShowScreen();
        j["runningBoosts"] = powerCut->RunningBoosts();
        j["cooldown"] = powerCut->ShutDownDelay;
        j["boostDuration"] = powerCut->BoostDuration;
        j["boostMultiplier"] = powerCut->SpawnTimeMultiplier;
        // Without a record the date is an empty string and the flag false.
        j["saved"] = {{"shutDownStartDate", powerCut->Data ? powerCut->Data->ShutDownStartDate.ToIsoString() : ""},
                      {"shutDownEnabled", powerCut->Data && powerCut->Data->ShutDownEnabled}};
        out["powerCut"] = j;
    }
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
    // The behaviour exists only after the trader's Init; before that this reports 0 delivered and
    // the Idle state.
    const SlaveBehaviorInstruction* b = trader.slaveBehaviorInstruction.get();
    j["delivered"] = b ? b->Delivered() : 0;
    j["behaviour"] = SlaveBehaviorStateName(b ? b->State() : SlaveBehaviorState::Idle);
    const ParticleEffect* burst = trader.disablePS.Get();
    j["burst"] = burst && burst->isPlaying();
    j["cooldown"] = trader.rewardInterval;
    j["duration"] = trader.rewardTime;
    return j;
}
