/*
 * Moves the game state between the save file and the tree of savable entities. LoadData reads the
 * file, checks its shape, then hands each top-level entity its record, or starts a new game.
 * SaveData gathers the entities' records into a new root and writes it; the autosave timer, pause
 * and quit all lead there. Nothing is written until LoadData has run, nor after an unreadable file
 * could not be moved aside.
 */
#include "persistence/SavingManager.h"

#include <filesystem>
#include "core/DebugX.h"
#include "persistence/GameDataHandler.h"
#include "persistence/ReplacedValues.h"
#include "platform/Application.h"
#include "platform/Debug.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Time.h"

SavingManager::SavingManager() { Time.SetStartGameDate(DateTime::Now()); }

SavingManager::~SavingManager() {
    // A duplicate that Awake turned away must not clear the pointer to the surviving instance.
    if (_instance == this) _instance = nullptr;
}

std::string SavingManager::DataPath() { return Application::persistentDataPath() + _dataFolder; }

void SavingManager::Awake() {
    if (_instance && _instance != this) {
        scene().Destroy(&gameObject());
        return;
    }
    _instance = this;
}

void SavingManager::OnDestroy() {
    if (_instance == this) _instance = nullptr;
}

void SavingManager::Update() {
    // Saving only on pause loses everything since the last pause when the process is
    // killed; a periodic save bounds that loss.
    if (!_loaded || AutosaveInterval <= 0.0f) return;
    // The leading :: is needed because the member Time hides the platform class of that name.
    _sinceSave += ::Time::unscaledDeltaTime();
    if (_sinceSave >= AutosaveInterval) SaveData();
}

void SavingManager::OnApplicationPause(bool paused) {
    if (!paused) return;
    Debug::LogError("Saving on pause");
    SaveData();
}

void SavingManager::OnApplicationQuit() { SaveData(); }

std::vector<SavableEntity*> SavingManager::TopLevel() const {
    std::vector<SavableEntity*> out;
    // References that no longer resolve are skipped, so the callers need no null check.
    for (const auto& e : SavableEntities)
        if (SavableEntity* p = e.Get()) out.push_back(p);
    return out;
}

// Walks the saved dictionaries and the entity tree side by side, changing neither. A missing or
// null entry passes and its children are not visited. The first entry of another type ends the
// walk, with its entity named in error.
bool SavingManager::CheckShape(const DataDictionary& data, const std::vector<SavableEntity*>& entities,
                               std::string& error) const {
    for (SavableEntity* e : entities) {
        const auto* value = data.Find(e->UniqueID());
        if (!value || !*value) continue;
        auto dictionary = std::dynamic_pointer_cast<DataDictionary>(*value);
        if (!dictionary) {
            error = "the entry of entity " + std::to_string(e->UniqueID()) + " (" + e->name() + ") is not a dictionary";
            return false;
        }
        if (!CheckShape(*dictionary, e->Children(), error)) return false;
    }
    return true;
}

void SavingManager::StartFresh() {
    Data = std::make_shared<GlobalGameData>(nullptr);
    // Leaves no offline time to reward. If the constructor stamped the start at 10:00:00 and this
    // runs at 10:00:02, the span is -2 seconds, which GetOfflineTimeSpan turns into zero.
    Time.SetLastGameDate(DateTime::Now());
    Initialize();
}

void SavingManager::LoadData() {
    const std::string folder = DataPath();
    DebugX::ColorMessage("Finding data in " + folder, glm::vec4(1.0f, 1.0f, 0.0f, 1.0f));
    std::error_code ec;
    if (!std::filesystem::exists(folder, ec)) std::filesystem::create_directories(folder, ec);
    if (ec) Log::Notice(LogLevel::Error, "Cannot create the data folder " + folder + ": " + ec.message());

    const std::string path = FilePath();
    GameDataHandler::RemoveStaleTemporaries(path);
    GameDataHandler::LoadResult read = GameDataHandler::LoadData(path);
    std::string problem;
    // Checked before any entity is touched, so a misshapen file takes the same path as an
    // unreadable one instead of leaving the scene half loaded.
    if (read.status == GameDataHandler::LoadStatus::Loaded && read.data->data &&
        !CheckShape(*read.data->data, TopLevel(), problem)) {
        read.status = GameDataHandler::LoadStatus::Unreadable;
        read.error = problem;
    }
    // Set for every outcome, since a new game must be savable too; only _writeBlocked holds saving
    // back after this.
    _loaded = true;
    _sinceSave = 0.0f;
    switch (read.status) {
        case GameDataHandler::LoadStatus::Loaded: {
            // Said once the owners, which check what only they can, have taken their records.
            ReplacedValues replaced;
            replaced.Add(read.notes);
            Data = read.data;
            // Must come before the entities take their records, so that GetOfflineTimeSpan already
            // gives the right answer inside SetData.
            Time.SetLastGameDate(Data->lastGameDate);
            struct Loading {
                bool& flag;
                explicit Loading(bool& f) : flag(f) { flag = true; }
                // The destructor clears the flag even when an entity throws while taking its
                // record.
                ~Loading() { flag = false; }
            } loading(_loading);
            for (SavableEntity* e : TopLevel()) {
                // An entity without an entry, such as one added to the scene since the save, is
                // initialised as on a first start; an entry that is present but null still goes to
                // SetData.
                const auto* value = Data->data ? Data->data->Find(e->UniqueID()) : nullptr;
                if (value) e->SetData(*value);
                else e->Initialize();
            }
            return;
        }
        case GameDataHandler::LoadStatus::NoFile: StartFresh(); return;
        case GameDataHandler::LoadStatus::Unreadable: {
            std::string why;
            std::string aside = GameDataHandler::MoveAside(path, &why);
            if (aside.empty()) {
                // Never cleared again, so SaveData returns false for the rest of this object's
                // life.
                _writeBlocked = true;
                _loadNotice = "The saved game could not be read (" + read.error + ") and could not be moved aside (" +
                              why + "). A new game was started; it will not be saved over the old file.";
            } else {
                _loadNotice = "The saved game could not be read (" + read.error + "). It was kept as " +
                              std::filesystem::path(aside).filename().string() + " and a new game was started.";
            }
            Log::Notice(LogLevel::Error, _loadNotice);
            StartFresh();
            return;
        }
    }
}

std::shared_ptr<DataDictionary> SavingManager::GetAllData() {
    auto all = std::make_shared<DataDictionary>();
    for (SavableEntity* e : TopLevel())
        if (!all->Add(e->UniqueID(), e->GetData()))
            throw DuplicateSaveIdError("top-level entity id " + std::to_string(e->UniqueID()) + " is used twice");
    return all;
}

void SavingManager::Initialize() {
    for (SavableEntity* e : TopLevel()) {
        e->Initialize();
        Debug::LogError(e->ToString());
    }
}

bool SavingManager::SaveData() {
    // Reset before the outcome is known: a failed save is tried again after a full interval, not
    // on the next frame.
    _sinceSave = 0.0f;
    // Before the load, the savables hold no records yet: writing would wipe the saved game.
    if (!_loaded || _writeBlocked) return false;
    std::shared_ptr<GlobalGameData> root;
    try {
        root = std::make_shared<GlobalGameData>(GetAllData());
    } catch (const DuplicateSaveIdError& e) {
        Log::Notice(LogLevel::Error, std::string("Save abandoned: ") + e.what());
        return false;
    }
    Data = root;
    std::string error;
    if (!GameDataHandler::SaveData(FilePath(), root.get(), &error)) {
        Log::Notice(LogLevel::Error, "Save failed, the previous file is kept: " + error);
        return false;
    }
    return true;
}
