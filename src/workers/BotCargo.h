// What a worker carries, kept in the save: items on its back when the game closes come back on it.
#pragma once
#include <memory>
#include "persistence/ISavable.h"
#include "platform/Component.h"
#include "platform/Ref.h"

class Slave;

// Saved as a StorageData record (the kinds and counts carried, the load limit as capacity)
// beside the worker's own level record.
class BotCargo : public Component, public ISavable {
public:
    // Scene data.
    int _uniqueID = 2;
    Ref<Slave> slave;

    // A damaged count beyond this is cut down to it (with a warning).
    static constexpr int kMaxRestoredItems = 500;

    void SetData(std::shared_ptr<SaveRecord> data) override;
    std::shared_ptr<SaveRecord> GetData() override;
    void Initialize() override {}
    int GetUniqueID() const override { return _uniqueID; }
};
