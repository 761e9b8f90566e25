/*
 * Runs a loop: StartActivatingBoost waits out the delay, then ActivateBoost picks a farm and hands
 * it a callback that starts the next wait. When that leaves no offer standing, the wait starts
 * again at once. The gate in boostPerformer flips _isCanBoost and also shows or hides the offer on
 * the farm held in openedFarm.
 */
#include "production/BoostsController.h"
#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/tween/Tweens.h"
#include "production/Farm.h"
#include "services/Umbrella.h"
#include "upgrades/ProjectGameSettings.h"
#include "world/Chunk.h"

BoostsController::~BoostsController() { BoostsActivateSequence.Kill(); }

void BoostsController::Init() {
    boostPerformer.Init([this] { AllowBoost(); }, [this] { DisallowBoost(); }, gameObject().name);
}

void BoostsController::LoadConfig() {
    // The flag is set only after settings were found, so a call made too early tries again next
    // time, with the delay left at its default of 1 second.
    if (LoadedConfig) return;
    ProjectGameSettings* settings = ProjectServerInterface::GetGameSettings();
    if (!settings) return;
    LoadedConfig = true;
    ActivateBoostDelay = settings->gameplaySettings.rewardVideos.miningBoost.CooldownSeconds();
}

void BoostsController::StartActivatingBoost(const std::vector<Chunk*>& chunks) {
    LoadConfig();
    // One wait at a time: a second call restarts the delay.
    BoostsActivateSequence.Kill();
    _nextAt = Time::time() + ActivateBoostDelay;
    Sequence next = Tweens::Sequence();
    next.AppendInterval(ActivateBoostDelay).AppendCallback([this, chunks] { ActivateBoost(chunks); }).SetLink(*this);
    BoostsActivateSequence = next;
}

void BoostsController::ActivateBoost(const std::vector<Chunk*>& chunks) {
    openedFarm = nullptr;
    for (Chunk* chunk : chunks) {
        Farm* farm = chunk ? chunk->GetOpenedFarm() : nullptr;
        if (!farm) continue;
        openedFarm = farm;
        if (_isCanBoost) {
            Ref<BoostsController> self(this);
            farm->SetReadyBoost([self, chunks] {
                if (BoostsController* c = self.Get()) c->StartActivatingBoost(chunks);
            });
        }
        // No offer came up (offers held back, or the farm refused it): try again after the delay,
        // or no offer would follow in this run.
        if (!farm->BoostIsAvaible) StartActivatingBoost(chunks);
        // The first room with an opened farm ends the search.
        return;
    }
    StartActivatingBoost(chunks);
}

void BoostsController::AllowBoost() {
    _isCanBoost = true;
    if (Farm* farm = openedFarm.Get()) farm->SetReadyBoost();
}

void BoostsController::DisallowBoost() {
    _isCanBoost = false;
    if (Farm* farm = openedFarm.Get()) farm->SetNotReadyBoost();
}
