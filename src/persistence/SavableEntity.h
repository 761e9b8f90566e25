// A scene object's savable components and child entities, saved together as one id dictionary.
#pragma once
#include <memory>
#include <stdexcept>
#include <vector>
#include "persistence/DataDictionary.h"
#include "persistence/ISavable.h"
#include "platform/Component.h"
#include "platform/Ref.h"

// Two equal ids in one dictionary: the save that met them is abandoned.
class DuplicateSaveIdError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class SavableEntity : public Component {
public:
    // Key of this entity in its parent's dictionary; scene data.
    int _uniqueID = 0;
    // Nested entities; empty slots (null or destroyed) are skipped.
    std::vector<Ref<SavableEntity>> ChildEntities;

    int UniqueID() const { return _uniqueID; }

    // Null → Initialize(); otherwise the entity's dictionary: own savables first, then children.
    void SetData(const std::shared_ptr<SaveRecord>& data);
    void LoadSavables(const DataDictionary& data);
    void LoadChildEntities(const DataDictionary& data);
    // The entity's dictionary: own savables in component order, then the children in order.
    // Throws DuplicateSaveIdError when two of them share an id.
    std::shared_ptr<SaveRecord> GetData();
    void Initialize();

    // The ISavable components of this entity's own scene object, in component order.
    std::vector<ISavable*> Savables() const;
    // The non-empty child entities, in order.
    std::vector<SavableEntity*> Children() const;
};
