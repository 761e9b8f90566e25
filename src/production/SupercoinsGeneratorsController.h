// Decides when and where a special coin appears: every cooldown, at a farm whose zone the player
// stands in, or, when the player stands in none, at the next zone the player enters.
#pragma once
#include <vector>
#include "core/ConditionalPerformer.h"
#include "platform/Component.h"
#include "platform/tween/Tween.h"

class Chunk;

class SupercoinsGeneratorsController : public Component {
public:
    ~SupercoinsGeneratorsController() override;

    // Other screens and events hold generation back through this gate.
    ConditionalPerformer generatePerformer;
    Sequence SupercoinGenerateSequence;
    // Seconds between attempts, from the settings.
    float SupercoinSpawnDelay = 1.0f;
    bool LoadedConfig = false;
    bool IsCanGenerate = true;

    void Init();
    // Schedules the next attempt after the delay; one attempt is pending at a time.
    void StartSpawnSuperCoins(const std::vector<Chunk*>& chunks);
    void GenerateSupercoin(const std::vector<Chunk*>& chunks);
    void DeactivateAllSupercoinGenerators(const std::vector<Chunk*>& chunks);
    void AllowGenerate() { IsCanGenerate = true; }
    void DisallowGenerate() { IsCanGenerate = false; }
    void LoadConfig();

    // Every zone waits for the player (no attempt is scheduled meanwhile).
    bool IsArmed() const { return _armed; }
    // Game second of the next attempt; negative when none is scheduled.
    float NextAttemptAt() const { return SupercoinGenerateSequence.IsActive() ? _nextAt : -1.0f; }

private:
    bool _armed = false;
    float _nextAt = -1.0f;
};
