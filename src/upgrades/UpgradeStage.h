// One level of an upgradable object: its settings copy, its price and the objects it switches on.
#pragma once
#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <limits>
#include <vector>
#include "platform/GameObject.h"
#include "platform/ParticleEffect.h"
#include "platform/Ref.h"
#include "services/ServicesLog.h"
#include "upgrades/UpgradeStageSettings.h"

namespace upgrade_stage_detail {

// Pₙ = trunc(Pₙ₋₁ × (PriceX + XAddition) + Pₙ₋₁), in single precision and in that order: the
// prices must come out as the tuning tables computed them, float rounding included.
inline int NextPrice(int previous, float priceX, float xAddition) {
    const float p = static_cast<float>(previous);
    // volatile keeps the two roundings apart (no fused multiply-add).
    volatile float s = (priceX + xAddition) * p;
    const float total = s + p;
    if (!(total < static_cast<float>(std::numeric_limits<int>::max()))) {
        // Past the int range (or NaN from wild settings): stay at the top rather than wrap.
        return total < 0 ? 0 : std::numeric_limits<int>::max();
    }
    if (total <= static_cast<float>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(total);  // truncates toward zero
}

inline const char* BoolText(bool value) { return value ? "True" : "False"; }

}  // namespace upgrade_stage_detail

template <typename T>
class UpgradeStage {
public:
    using SettingsType = T;

    UpgradeStage() = default;
    virtual ~UpgradeStage() = default;
    UpgradeStage(const UpgradeStage&) = delete;
    UpgradeStage& operator=(const UpgradeStage&) = delete;

    // Objects this level switches on (scene data; empty for levels created at run time).
    std::vector<Ref<GameObject>> _activateObjects;
    UpgradeStage<T>* PreviousStage = nullptr;
    int Index = 0;

    const std::string& UpgradeName() const { return _settings.UpgradeName; }
    const std::vector<Ref<GameObject>>& ActivateObjects() const { return _activateObjects; }
    const T& Settings() const { return _settings; }

    // What must be paid to reach the level after this one; computed once and kept.
    int PriceNext() {
        if (PriceIsCached) return CachedPriceNext;
        CachedPriceNext = PreviousStage ? upgrade_stage_detail::NextPrice(PreviousStage->PriceNext(), _settings.PriceX,
                                                                          _settings.XAddition)
                                        : _settings.StartPrice;
        PriceIsCached = true;
        return CachedPriceNext;
    }

    // The highest level the chain from these level-0 settings can price, at most `limit`: past
    // the level whose next price no longer fits an int every price is the same saturated
    // number, so no level beyond it can have been bought. Worked out without level objects.
    static int HighestPricedLevel(const T& levelZero, int limit) {
        const int period = std::max(1, levelZero.IncreaseXAdditionPeriod());
        float xAddition = levelZero.XAddition;
        // The same raises SetSettings makes, level 0's own included.
        if (1 % period == 0) xAddition += levelZero.IncreaseXAdditionValue;
        int price = levelZero.StartPrice;  // what reaching level 1 costs
        for (int level = 1; level <= limit; ++level) {
            if (price == std::numeric_limits<int>::max() || price == std::numeric_limits<int>::min()) return level - 1;
            if ((level + 1) % period == 0) xAddition += levelZero.IncreaseXAdditionValue;
            price = upgrade_stage_detail::NextPrice(price, levelZero.PriceX, xAddition);
        }
        return limit;
    }

    virtual void Init() {}

    // This level has just become current through an upgrade from prevStage.
    virtual void Setup(int index, UpgradeStage<T>* prevStage) {
        Index = index;
        if (prevStage) {
            for (const Ref<GameObject>& obj : prevStage->ActivateObjects())
                if (obj && !Lists(obj.Get())) obj->SetActive(false);
            SetSettings(prevStage->Settings(), prevStage, Index);
        }
        for (const Ref<GameObject>& obj : _activateObjects)
            if (obj) obj->SetActive(true);
        for (const Ref<ParticleEffect>& effect : _settings.Particles)
            if (effect) effect->Play();
    }

    // The whole chain is rebuilt (at load) and this level made current; no effects play.
    virtual void Setup(const std::vector<UpgradeStage<T>*>& otherStages) {
        services_log::Error("otherStages is null : False");
        for (std::size_t i = 0; i < otherStages.size(); ++i) {
            UpgradeStage<T>* stage = otherStages[i];
            for (const Ref<GameObject>& obj : stage->ActivateObjects())
                if (obj) obj->SetActive(false);
            if (i >= 1) stage->SetSettings(otherStages[i - 1]->Settings(), otherStages[i - 1], static_cast<int>(i));
        }
        services_log::Error("ActivateObjects is null : False");
        for (const Ref<GameObject>& obj : _activateObjects)
            if (obj) obj->SetActive(true);
    }

    // Takes its own copy of settings (the previous level's, or the configured level-0 ones)
    // and raises the extra price step when this level closes a period.
    virtual void SetSettings(const T& settings, UpgradeStage<T>* previousStage, int currentLevel) {
        _settings = settings.GetClone();
        PreviousStage = previousStage;
        Index = currentLevel;
        const int period = std::max(1, _settings.IncreaseXAdditionPeriod());
        if ((currentLevel + 1) % period == 0) _settings.XAddition += _settings.IncreaseXAdditionValue;
        const int previousPrice = previousStage ? previousStage->PriceNext() : _settings.StartPrice;
        const int price = PriceNext();
        services_log::Warning(fmt::format("({0} + ({1} * ({2} + {3}))) = {4}", previousPrice, previousPrice,
                                          _settings.PriceX, _settings.XAddition, price));
    }

protected:
    bool Lists(const GameObject* obj) const {
        return std::any_of(_activateObjects.begin(), _activateObjects.end(),
                           [obj](const Ref<GameObject>& o) { return o.Get() == obj; });
    }

    bool PriceIsCached = false;
    int CachedPriceNext = 0;
    T _settings;
};
