// Generic base of everything the player buys or improves: level, level objects, price, save record.
#pragma once
#include <algorithm>
#include <fmt/format.h>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>
#include "core/DebugX.h"
#include "persistence/ISavable.h"
#include "persistence/ReplacedValues.h"
#include "persistence/SaveSchema.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/GameObject.h"
#include "services/AnalyticsEvents.h"
#include "services/AnalyticsUpgradeData.h"
#include "services/ServicesLog.h"
#include "upgrades/IUpgradable.h"
#include "upgrades/IUpgradePayer.h"
#include "upgrades/ObjectData.h"
#include "upgrades/UpgradeStage.h"

// T: save record (ObjectData or a subclass); U: level class (UpgradeStage<L> or a subclass);
// L: level settings. Level 0 means not bought; buying is the upgrade from 0 to 1.
template <typename T, typename U, typename L>
class UpgradableBase : public Component, public IUpgradable, public ISavable {
    static_assert(std::is_base_of_v<ObjectData, T>, "the save record must be an ObjectData");
    static_assert(std::is_base_of_v<UpgradeStage<L>, U>, "the level class must be an UpgradeStage of L");

public:
    // No level goes beyond this, whatever the settings could price: the game's own prices leave
    // the int range within fifty levels, and only prices that never grow get near it.
    static constexpr int kMaxLoadedLevel = 1000;

    UpgradableBase() = default;

    // Entry n describes level n; scene data lists the first ones, more are created when needed.
    std::vector<std::unique_ptr<U>> UpgradeStages;
    std::vector<Component*> UpgradableObjects;
    std::shared_ptr<T> Data;
    std::vector<int> FreeUpgradeLevels;
    // -1: no highest level.
    int MaxLevel = -1;
    // Settings of level 0, from which all levels derive.
    L UpgradeSettings;
    Event<> OnUpgradeEvent;
    Event<> OnBuyEvent;
    AnalyticsUpgradeData AnalyticsSettings;

    void SetUpgradeResource(Resource* resource) { _upgradeResource = resource; }
    void SetUniqueID(int id) { _uniqueID = id; }
    U* CurrentStage() const { return _currentStage; }

    // IUpgradable
    const UpgradeStageSettings& CurrentUpgradeSettings() const override {
        return _currentStage ? static_cast<const UpgradeStageSettings&>(_currentStage->Settings())
                             : static_cast<const UpgradeStageSettings&>(UpgradeSettings);
    }
    int CurrentLevel() const override { return _level; }
    Resource* UpgradeResource() const override { return _upgradeResource; }
    bool ReachedMaxLevel() const override { return MaxLevel >= 0 && _level >= MaxLevel; }
    bool IsNotAbleToBuy() const override { return _level > 0; }
    int CurrentPrice() const override { return _currentPrice; }
    bool FreeUpgradeIsAvaible() const override {
        return std::find(FreeUpgradeLevels.begin(), FreeUpgradeLevels.end(), _level) != FreeUpgradeLevels.end();
    }
    UpgradeButtonType ButtonType() const override { return UpgradeButtonType::Default; }

    // A question only: the next level object is made when that level is reached (LevelUp,
    // SetLevel), so screens may ask every frame without growing the chain.
    bool IsAbleToUpgrade() override { return MaxLevel == -1 || (_level >= 0 && _level < MaxLevel); }

    // Pays the rest of the price from the wallet at once, unit by unit, then levels up.
    void Upgrade(IUpgradePayer& player) override {
        if (!IsAbleToUpgrade()) return;
        while (_currentPrice > 0) {
            if (player.GetCount(_upgradeResource) < 1) {
                NotEnoughMoneyHandler();
                return;
            }
            player.SpendMoney(
                _upgradeResource, &transform(), glm::vec3(0.0f), [](IStackable*) {}, 1, false);
            _currentPrice -= 1;
        }
        if (_currentPrice < 0) {
            NotEnoughMoneyHandler();
            return;
        }
        LevelUp();
    }

    void FreeUpgrade() override {
        if (!IsAbleToUpgrade()) return;
        SetLevel(_level + 1);
        services_log::Info("Free upgrade");
    }

    // ISavable
    void SetData(std::shared_ptr<SaveRecord> data) override {
        if (!data) {
            Data.reset();
            Initialize();
            return;
        }
        Data = std::dynamic_pointer_cast<T>(data);
        if (!Data) {
            // A record of another class under this id: start this object afresh rather than leave it unloaded.
            services_log::Notice(LogLevel::Error,
                                 fmt::format("{0}: the saved record is not of the expected kind; starting anew",
                                             name()));
            Initialize();
            return;
        }
        LoadData();
    }

    std::shared_ptr<SaveRecord> GetData() override {
        if (!Data) {
            services_log::Info(fmt::format("{0} has no save record yet", name()));
            if constexpr (std::is_default_constructible_v<T>) Data = std::make_shared<T>();
            else return nullptr;
        }
        Data->level = _level;
        Data->price = _currentPrice;
        return Data;
    }

    void Initialize() override {
        LoadConfig();
        SetLevel(0);
    }

    int GetUniqueID() const override { return _uniqueID; }

    // Puts the object at a level: rebuilds the chain, takes the level's price, marks it bought.
    void SetLevel(int level) {
        if (level < 0) level = 0;
        if (level > kMaxLoadedLevel) {
            services_log::Notice(LogLevel::Error, fmt::format("{0}: level {1} is beyond {2}; using {2}", name(), level,
                                                              kMaxLoadedLevel));
            level = kMaxLoadedLevel;
        }
        SetupFirstStage();
        while (static_cast<int>(UpgradeStages.size()) <= level) UpgradeStages.push_back(CreateUpgradeStageInstance());
        _level = level;
        _currentStage = UpgradeStages[static_cast<std::size_t>(level)].get();
        services_log::Error("Setup " + name());
        _currentStage->Setup(StagePointers());
        _currentPrice = _currentStage->PriceNext();
        if (IsNotAbleToBuy()) OnBuyHandler();
    }

    void SetupFirstStage() {
        if (UpgradeStages.empty()) UpgradeStages.push_back(CreateUpgradeStageInstance());
        UpgradeStages[0]->SetSettings(UpgradeSettings, nullptr, 0);
        UpgradeStages[0]->Setup(0, nullptr);
    }

    // The highest level this object can stand at: MaxLevel where one is set, otherwise the
    // last level its settings can price (a level past that was never bought).
    int HighestLevel() const {
        if (MaxLevel >= 0) return std::min(MaxLevel, kMaxLoadedLevel);
        return U::HighestPricedLevel(UpgradeSettings, kMaxLoadedLevel);
    }

    virtual std::unique_ptr<U> CreateUpgradeStageInstance() { return std::make_unique<U>(); }

    // Copies the remote settings into UpgradeSettings; nothing to copy in the base.
    virtual void LoadConfig() {}

    // Level objects initialised, the screen list keeps only upgradable entries.
    void Awake() override {
        for (auto& stage : UpgradeStages) stage->Init();
        std::erase_if(UpgradableObjects, [](Component* c) { return dynamic_cast<IUpgradable*>(c) == nullptr; });
    }

protected:
    virtual void OnBuyHandler() { OnBuyEvent.Invoke(); }

    virtual void OnUpgradeHandler() {
        OnUpgradeEvent.Invoke();
        AnalyticsEvents::Instance().UpgradeEvent(AnalyticsSettings.AnalyticsObjectId(),
                                                 AnalyticsSettings.AnalyticsObjectType(),
                                                 AnalyticsSettings.AnalyticsUpgradeType(),
                                                 AnalyticsSettings.AnalyticsRoomId(), CurrentPrice(), CurrentLevel());
    }

    virtual void OnFirstBuy() {}

    virtual void NotEnoughMoneyHandler() { services_log::Error("NotEnoughMoney"); }

    virtual void LoadData() {
        LoadConfig();
        SetLevel(LoadableLevel(Data->level));
        if (Data->price < 0) {
            // The reader has said so; the level's own price is what is left to pay.
            services_log::Info(fmt::format("{0}: saved price {1} replaced by {2}", name(), Data->price, _currentPrice));
            return;
        }
        // The remaining price as saved wins over the computed one (part of it may be paid).
        _currentPrice = Data->price;
    }

    std::vector<UpgradeStage<L>*> StagePointers() const {
        std::vector<UpgradeStage<L>*> out;
        out.reserve(UpgradeStages.size());
        for (const auto& stage : UpgradeStages) out.push_back(stage.get());
        return out;
    }

    U* _currentStage = nullptr;
    int _currentPrice = 0;
    int _level = 0;
    Resource* _upgradeResource = nullptr;
    int _uniqueID = 0;

private:
    // A saved level the object cannot have reached loads as its highest level, said once per field.
    int LoadableLevel(int saved) const {
        const int highest = HighestLevel();
        if (saved <= highest) return std::max(saved, 0);
        const std::string record = Data->Schema() ? Data->Schema()->Name() : std::string("ObjectData");
        ReplacedValues::Report(record + ".level",
                               fmt::format("{0}.level of {1} is {2}, beyond its highest level {3}; {3} is used", record,
                                           name(), saved, highest));
        return highest;
    }

    void LevelUp() {
        _currentPrice = 0;
        _level += 1;
        while (static_cast<int>(UpgradeStages.size()) <= _level) UpgradeStages.push_back(CreateUpgradeStageInstance());
        _currentStage = UpgradeStages[static_cast<std::size_t>(_level)].get();
        _currentStage->Setup(_level, UpgradeStages[static_cast<std::size_t>(_level - 1)].get());
        _currentPrice = _currentStage->PriceNext();
        for (const Ref<GameObject>& obj : _currentStage->ActivateObjects())
            if (obj)
                services_log::Error(fmt::format("{0} isActive: {1}", obj->name, obj->activeSelf() ? "True" : "False"));
        OnUpgradeHandler();
        if (IsNotAbleToBuy()) {
            services_log::Error("OnBuyHandler()");
            OnBuyHandler();
        }
        if (_level == 1) {
            DebugX::ColorMessage("OnFirstBuy " + name(), glm::vec4(0.0f, 0.0f, 1.0f, 1.0f));
            OnFirstBuy();
        }
    }
};
