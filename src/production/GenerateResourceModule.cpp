/*
 * Runs one producer's endless cycle: the period passes while the bar fills, an item is made and
 * stored, and the cycle starts over. StartGenerate builds the looping sequence, whose first step,
 * FillProgress, ends in Generate and then SpawnResource. Buying and upgrading both go back to
 * StartGenerate, which takes the period afresh. Init has to come before production can run, since
 * StartGenerate does nothing without the condition it sets. A start asked for too early is kept
 * and run by MarkInitialized.
 */
#include "production/GenerateResourceModule.h"
#include <fmt/format.h>
#include "core/Resource.h"
#include "core/DebugX.h"
#include "platform/Debug.h"
#include "platform/tween/Tweens.h"
#include "production/Storage.h"
#include "services/AdController.h"
#include "world/Building.h"

GenerateResourceModule::~GenerateResourceModule() {
    // The callbacks in both sequences capture this, so neither may outlive the module.
    _generateSequence.Kill();
    _fillTimer.Kill();
}

const std::vector<StorableItem*>* GenerateResourceModule::Resources() const {
    return storage ? &storage->Resources : nullptr;
}

void GenerateResourceModule::Init(Building* owner, std::function<bool()> generatingCondition) {
    if (storage) storage->SetOwner(owner);
    CurrentChunk = owner ? owner->CurrentChunk() : nullptr;
    progressbarModule.Init(0.0f, 0.0f, 1.0f);
    GeneratingCondition = std::move(generatingCondition);
    // The next line reads front(), so the list must hold a stage by then.
    if (UpgradeStages.empty()) SetupFirstStage();
    _currentStage = UpgradeStages.front().get();
}

void GenerateResourceModule::StartGenerate() {
    // The deferred start tests GeneratingCondition when it finally runs, not when it was asked
    // for.
    if (!_initialized) {
        OnInitialize = [this] { StartGenerate(); };
        return;
    }
    if (!GeneratingCondition || !GeneratingCondition()) return;
    _generateSequence.Kill();
    _fillTimer.Kill();
    // Captured by value for every loop, so a changed SpawnTimeDecrease counts only after another
    // StartGenerate. A period of 4 with a decrease of 0.25 gives 3, and the loop then repeats
    // every 3.1 seconds; the extra 0.1 lets the fill finish before the bar is reset.
    const float time = EffectiveTime();
    _generateSequence = Tweens::Sequence();
    _generateSequence.AppendCallback([this, time] { FillProgress(time); })
        .AppendInterval(time + 0.1f)
        .AppendCallback([this] { progressbarModule.Init(0.0f, 0.0f, 1.0f); })
        .SetLoops(-1)
        .SetLink(*this);
}

void GenerateResourceModule::FillProgress(float time) {
    // A full storage skips this cycle only: the loop goes on and asks again next time round.
    if (!storage || !storage->HasPlace()) return;
    if (progressbarModule.image) {
        progressbarModule.SetValue(1.0f, time, Ease::Linear, false, [this] { Generate(); });
        return;
    }
    // Without a bar on screen the period still has to pass before the item appears.
    _fillTimer.Kill();
    _fillTimer = Tweens::Sequence();
    _fillTimer.AppendInterval(time).AppendCallback([this] { Generate(); }).SetLink(*this);
}

void GenerateResourceModule::Generate() {
    // Asked again because the storage may have filled up during the period.
    if (storage && storage->HasPlace()) SpawnResource();
}

void GenerateResourceModule::SpawnResource() {
    if (!resource || !storage) return;
    // Past the items on show a produced unit is only counted: nothing flies.
    if (!storage->HasShownPlace()) {
        storage->AddResources(resource, 1, CurrentChunk);
        return;
    }
    if (!spawnPosition) return;
    StorableItem* item = resource->SpawnResource<StorableItem>(*spawnPosition, CurrentChunk);
    if (!item) return;
    // Counted in the storage from now on, also while it is in the air.
    const glm::vec3 local = storage->AddResource(item);
    // Either object may be destroyed during the flight, so the landing callback checks both
    // references first.
    Ref<Storage> target(storage);
    Ref<StorableItem> flying(item);
    item->LocalJumpAlignment(&storage->transform(), local, [target, flying] {
        if (target && flying) target->EndTakeResource(flying.Get());
    });
}

void GenerateResourceModule::SetConfig(float stageIncrease, float startStep, int startUpgradePrice,
                                       float stepUpgradeIncrease, float startUpgradePower, float deafultUpgradePower) {
    UpgradeSettings.StartPrice = startUpgradePrice;
    UpgradeSettings.SetIncreaseXAdditionPeriod(static_cast<int>(stepUpgradeIncrease));
    UpgradeSettings.IncreaseXAdditionValue = stageIncrease;
    UpgradeSettings.PriceX = startStep;
    // Divided by 1000 to get seconds: 5000 becomes 5.
    UpgradeSettings.StartTime = startUpgradePower / 1000.0f;
    UpgradeSettings.UpgradeStatValueStep = deafultUpgradePower;
}

std::vector<UpgradeDescription> GenerateResourceModule::GetUpgradeDescription() {
    const auto& settings = _currentStage ? _currentStage->Settings() : UpgradeSettings;
    const float period = Time();
    // Speed relative to the start: a StartTime of 6 and a period of 4 read as 150%.
    const int percent = period > 0.0f ? static_cast<int>(settings.StartTime / period * 100.0f) : 0;
    return {UpgradeDescription{"动力:", fmt::format("{0}%", percent),
                               fmt::format("(+{0}%)", settings.UpgradeStatValueStep * 100.0f)}};
}

void GenerateResourceModule::OnBuyHandler() {
    UpgradableBase::OnBuyHandler();
    StartGenerate();
}

void GenerateResourceModule::OnUpgradeHandler() {
    UpgradableBase::OnUpgradeHandler();
    // The new period applies at once: the cycle in progress is dropped.
    StartGenerate();
    if (OnUpgrade) OnUpgrade();
    if (ReachedMaxLevel()) {
        DebugX::ColorMessage("Max Farm Level", glm::vec4(0.0f, 1.0f, 0.0f, 1.0f));
        AdController::ShowInterstitialAd("latest_level_PC", nullptr, nullptr, nullptr);
    }
}

void GenerateResourceModule::Initialize() {
    UpgradableBase::Initialize();
    Data = std::make_shared<ResourceGeneratorData>(_level, _currentPrice);
    MarkInitialized();
}

void GenerateResourceModule::LoadData() {
    UpgradableBase::LoadData();
    MarkInitialized();
}

void GenerateResourceModule::MarkInitialized() {
    // The flag goes first, or the deferred StartGenerate would defer itself again. The callback is
    // moved out and cleared before the call, so it runs once although Initialize and LoadData both
    // come here.
    _initialized = true;
    if (auto deferred = std::move(OnInitialize)) {
        OnInitialize = nullptr;
        deferred();
    }
}
