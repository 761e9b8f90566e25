// The one coordinator of the save file: loads it once at start and writes it on pause, quit and every half minute.
#pragma once
#include <memory>
#include <string>
#include <vector>
#include "persistence/DataDictionary.h"
#include "persistence/GameDataFormat.h"
#include "persistence/GlobalGameData.h"
#include "persistence/SavableEntity.h"
#include "persistence/TimeController.h"
#include "platform/Component.h"
#include "platform/Ref.h"

class SavingManager : public Component {
public:
    static inline std::string _dataFolder = "";
    static inline std::string _dataFileName = "/GameData.dat";

    SavingManager();
    ~SavingManager() override;

    // The top-level entities, in their fixed order; scene data.
    std::vector<Ref<SavableEntity>> SavableEntities;
    // The root record last loaded or written.
    std::shared_ptr<GlobalGameData> Data;
    TimeController Time;
    // Seconds of (unscaled) play between automatic saves; 0 or less turns them off.
    float AutosaveInterval = 30.0f;

    static SavingManager* Instance() { return _instance; }
    // The persistent data folder followed by _dataFolder.
    static std::string DataPath();
    static std::string FilePath() { return DataPath() + _dataFileName; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    // Once, from the boot sequence: every savable gets its record or a first-start Initialize.
    void LoadData();
    // Writes the file; false when the save was abandoned or failed (the old file is kept).
    bool SaveData();
    // The top-level dictionary (throws DuplicateSaveIdError on a repeated id).
    std::shared_ptr<DataDictionary> GetAllData();
    // First-start initialisation of every top-level entity.
    void Initialize();

    // Set when the saved game could not be used (it is kept aside); empty otherwise.
    const std::string& LoadNotice() const { return _loadNotice; }
    void ClearLoadNotice() { _loadNotice.clear(); }
    bool IsLoaded() const { return _loaded; }
    // True while the saved records are handed out: a purchase raised now was made in an earlier run.
    bool IsLoading() const { return _loading; }

private:
    // Entity values must be dictionaries (or nothing), all the way down the scene's tree.
    bool CheckShape(const DataDictionary& data, const std::vector<SavableEntity*>& entities, std::string& error) const;
    std::vector<SavableEntity*> TopLevel() const;
    void StartFresh();

    static inline SavingManager* _instance = nullptr;
    std::string _loadNotice;
    bool _loaded = false;
    bool _loading = false;
    // An unreadable file that could not be moved aside must not be overwritten.
    bool _writeBlocked = false;
    float _sinceSave = 0.0f;
};
