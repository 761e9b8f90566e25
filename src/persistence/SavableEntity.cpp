/*
 * Saves and restores a tree of entities by recursion. GetData puts the entity's own components and
 * its child entities into one dictionary, each child adding a dictionary of its own. SetData walks
 * the same members in the same order and looks each one up by id, so stored order does not matter
 * on loading.
 */
#include "persistence/SavableEntity.h"

#include <string>
#include "platform/GameObject.h"

std::vector<ISavable*> SavableEntity::Savables() const {
    std::vector<ISavable*> out;
    for (const auto& c : gameObject().components())
        if (auto* s = dynamic_cast<ISavable*>(c.get())) out.push_back(s);
    return out;
}

std::vector<SavableEntity*> SavableEntity::Children() const {
    std::vector<SavableEntity*> out;
    for (const auto& child : ChildEntities)
        if (SavableEntity* e = child.Get()) out.push_back(e);
    return out;
}

void SavableEntity::SetData(const std::shared_ptr<SaveRecord>& data) {
    // The cast gives null both for a null record and for a record of another class.
    auto dictionary = std::dynamic_pointer_cast<DataDictionary>(data);
    if (!dictionary) {
        // Nothing stored (or, never reaching here from the manager, not a dictionary).
        Initialize();
        return;
    }
    LoadSavables(*dictionary);
    LoadChildEntities(*dictionary);
}

void SavableEntity::LoadSavables(const DataDictionary& data) {
    for (ISavable* s : Savables()) {
        // Find tells an absent id from a stored null: the absent one is initialised here, while
        // the null is passed on to SetData.
        if (const auto* value = data.Find(s->GetUniqueID())) s->SetData(*value);
        else s->Initialize();
    }
}

void SavableEntity::LoadChildEntities(const DataDictionary& data) {
    for (SavableEntity* child : Children()) {
        if (const auto* value = data.Find(child->UniqueID())) child->SetData(*value);
        else child->Initialize();
    }
}

std::shared_ptr<SaveRecord> SavableEntity::GetData() {
    auto data = std::make_shared<DataDictionary>();
    for (ISavable* s : Savables())
        if (!data->Add(s->GetUniqueID(), s->GetData()))
            throw DuplicateSaveIdError("id " + std::to_string(s->GetUniqueID()) + " is used twice in entity " +
                                       std::to_string(_uniqueID) + " (" + name() + ")");
    for (SavableEntity* child : Children())
        if (!data->Add(child->UniqueID(), child->GetData()))
            throw DuplicateSaveIdError("id " + std::to_string(child->UniqueID()) + " is used twice in entity " +
                                       std::to_string(_uniqueID) + " (" + name() + ")");
    return data;
}

void SavableEntity::Initialize() {
    for (ISavable* s : Savables()) s->Initialize();
    for (SavableEntity* child : Children()) child->Initialize();
}
