// Decides when and on which farm the mining boost is offered: after each cooldown, on one random
// bought farm of the first room that has one; the next offer is scheduled when that one ends.
#pragma once
#include <vector>
#include "core/ConditionalPerformer.h"
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/tween/Tween.h"

class Chunk;
class Farm;

class BoostsController : public Component {
public:
    ~BoostsController() override;

    // Other screens and events hold the offer back through this gate.
    ConditionalPerformer boostPerformer;
    Sequence BoostsActivateSequence;
    // Seconds before each offer, from the settings.
    float ActivateBoostDelay = 1.0f;
    bool LoadedConfig = false;
    // The farm chosen last.
    Ref<Farm> openedFarm;

    void Init();
    void StartActivatingBoost(const std::vector<Chunk*>& chunks);
    void ActivateBoost(const std::vector<Chunk*>& chunks);
    void AllowBoost();
    void DisallowBoost();
    void LoadConfig();

    bool IsCanBoost() const { return _isCanBoost; }
    // Game second of the next choice; negative when none is scheduled (an offer is up or running).
    float NextOfferAt() const { return BoostsActivateSequence.IsActive() ? _nextAt : -1.0f; }

private:
    bool _isCanBoost = true;
    float _nextAt = -1.0f;
};
