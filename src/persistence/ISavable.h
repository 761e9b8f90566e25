// What every object with state to keep offers the save system.
#pragma once
#include <memory>
#include "persistence/SaveRecord.h"

class ISavable {
public:
    virtual ~ISavable() = default;

    // Receives the record stored under this object's id; null behaves as Initialize().
    virtual void SetData(std::shared_ptr<SaveRecord> data) = 0;
    // The current record, refreshed from the live state.
    virtual std::shared_ptr<SaveRecord> GetData() = 0;
    // First-start state and a fresh record.
    virtual void Initialize() = 0;
    // The scene-set key of this object in its entity's dictionary; never changes.
    virtual int GetUniqueID() const = 0;
};
