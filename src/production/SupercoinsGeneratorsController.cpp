/*
 * Runs the special-coin cycle as a timer that starts itself again: a delay ends in an attempt, and
 * the attempt either turns to a generator right away or hands a callback to the rooms and waits.
 * In the second case the cycle resumes when that callback runs, which calls off the rooms and
 * schedules the next delay. Starting a cycle kills the pending one, so two delays never run side
 * by side.
 */
#include "production/SupercoinsGeneratorsController.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/Time.h"
#include "platform/tween/Tweens.h"
#include "production/Farm.h"
#include "production/SupercoinGenerator.h"
#include "services/Umbrella.h"
#include "upgrades/ProjectGameSettings.h"
#include "world/Chunk.h"

SupercoinsGeneratorsController::~SupercoinsGeneratorsController() { SupercoinGenerateSequence.Kill(); }

void SupercoinsGeneratorsController::Init() {
    generatePerformer.Init([this] { AllowGenerate(); }, [this] { DisallowGenerate(); }, gameObject().name);
}

void SupercoinsGeneratorsController::LoadConfig() {
    // Settings that are not there yet leave the flag unset, so this start uses the delay it
    // already has and the next start tries again.
    if (LoadedConfig) return;
    ProjectGameSettings* settings = ProjectServerInterface::GetGameSettings();
    if (!settings) return;
    LoadedConfig = true;
    // One delay serves every room.
    SupercoinSpawnDelay = settings->gameplaySettings.rewardVideos.specialCoinsRoom1.CooldownSeconds();
}

void SupercoinsGeneratorsController::StartSpawnSuperCoins(const std::vector<Chunk*>& chunks) {
    LoadConfig();
    SupercoinGenerateSequence.Kill();
    _nextAt = Time::time() + SupercoinSpawnDelay;
    Sequence next = Tweens::Sequence();
    next.AppendInterval(SupercoinSpawnDelay)
        .AppendCallback([this, chunks] { GenerateSupercoin(chunks); })
        .SetLink(*this);
    SupercoinGenerateSequence = next;
}

void SupercoinsGeneratorsController::GenerateSupercoin(const std::vector<Chunk*>& chunks) {
    _armed = false;
    for (Chunk* chunk : chunks) {
        SupercoinGenerator* generator = chunk ? chunk->GetAvaibleGenerator() : nullptr;
        if (!generator) continue;
        // A closed gate skips the coin but not the cycle: the next delay is scheduled either way.
        if (IsCanGenerate) generator->Generate();
        StartSpawnSuperCoins(chunks);
        return;
    }
    // The player stands in no zone: the next zone entered gets the coin, and the cycle goes on from there.
    _armed = true;
    // The callback may run long after this call, so it asks the handle whether the controller
    // still exists.
    Ref<SupercoinsGeneratorsController> self(this);
    for (Chunk* chunk : chunks)
        if (chunk)
            chunk->ActivateSupercoinGenerators(
                [self, chunks] {
                    SupercoinsGeneratorsController* c = self.Get();
                    if (!c) return;
                    c->_armed = false;
                    c->DeactivateAllSupercoinGenerators(chunks);
                    c->StartSpawnSuperCoins(chunks);
                },
                *this);
}

void SupercoinsGeneratorsController::DeactivateAllSupercoinGenerators(const std::vector<Chunk*>& chunks) {
    for (Chunk* chunk : chunks)
        if (chunk) chunk->DeactivateSupercoinGenerators();
}
