// One producer of a farm: makes an item of its kind every production period while its storage has room.
#pragma once
#include <functional>
#include "platform/tween/Tween.h"
#include "screens/ProgressbarModule.h"
#include "upgrades/ObjectData.h"
#include "upgrades/ResourceGeneratorUpgradeStage.h"
#include "upgrades/UpgradableBase.h"

class Building;
class Chunk;
class Resource;
class Storage;
class Transform;

class GenerateResourceModule : public UpgradableBase<ResourceGeneratorData, ResourceGeneratorUpgradeStage,
                                                     ResourceGeneratorUpgradeStageSettings> {
public:
    ~GenerateResourceModule() override;

    // Scene data.
    Resource* resource = nullptr;
    Storage* storage = nullptr;
    Transform* spawnPosition = nullptr;
    ProgressbarModule progressbarModule;

    // Production runs only while this holds (the farm is bought).
    std::function<bool()> GeneratingCondition;
    Chunk* CurrentChunk = nullptr;
    // Told after each upgrade of this module (the farm refreshes its screen's reward).
    std::function<void()> OnUpgrade;

    Resource* GeneratingResource() const { return resource; }
    const std::vector<class StorableItem*>* Resources() const;
    bool Initialized() const { return _initialized; }
    // Seconds per item at the current level, before any boost.
    float Time() const { return _currentStage ? _currentStage->Time() : UpgradeSettings.StartTime; }
    // The production period in effect now: shortened while a boost runs.
    float EffectiveTime() const { return Time() - Time() * _spawnTimeDecrease; }
    float SpawnTimeDecrease() const { return _spawnTimeDecrease; }
    void SetSpawnTimeDecrease(float value) { _spawnTimeDecrease = value; }
    bool IsGenerating() const { return _generateSequence.IsActive(); }

    void Init(Building* owner, std::function<bool()> generatingCondition);
    void SetStartValue(const BuildingData&) {}
    // Restarts the production loop; deferred until the module's record is restored.
    virtual void StartGenerate();
    void FillProgress(float time);
    virtual void Generate();
    virtual void SpawnResource();
    void SetConfig(float stageIncrease, float startStep, int startUpgradePrice, float stepUpgradeIncrease,
                   float startUpgradePower, float deafultUpgradePower);

    std::vector<UpgradeDescription> GetUpgradeDescription() override;
    UpgradeButtonType ButtonType() const override { return UpgradeButtonType::Speed; }
    void Initialize() override;

protected:
    void OnBuyHandler() override;
    void OnUpgradeHandler() override;
    void LoadData() override;
    // Marks the record restored and runs a start that was asked for before.
    void MarkInitialized();

private:
    Sequence _generateSequence;
    // Stands in for the bar's fill when the scene gave the bar no image.
    Sequence _fillTimer;
    float _spawnTimeDecrease = 0.0f;
    bool _initialized = false;
    std::function<void()> OnInitialize;
};
