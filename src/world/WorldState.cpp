/*
 * Copies the state of world objects into JSON arrays, with one object per entry in the order met.
 * Buildings and Rooms work on the lists they are given and skip null pointers, so the result can
 * be shorter than the input. Storages searches the scene itself.
 */
#include "world/WorldState.h"
#include "core/Resource.h"
#include "platform/Scene.h"
#include "production/Storage.h"
#include "world/Building.h"
#include "world/Chunk.h"

nlohmann::json WorldState::Buildings(const std::vector<Building*>& buildings) {
    // Made an array explicitly: a default json value is null and would stay null when there is
    // nothing to add.
    nlohmann::json out = nlohmann::json::array();
    for (const Building* b : buildings) {
        if (!b) continue;
        // A braced list becomes a JSON object only while each element is a pair that starts with a
        // string, so every key needs exactly one value.
        out.push_back({{"name", b->gameObject().name},
                       {"priority", b->Priority()},
                       {"level", b->CurrentLevel()},
                       {"price", b->CurrentPrice()},
                       {"open", b->IsOpen()},
                       {"bought", b->IsActive()}});
    }
    return out;
}

nlohmann::json WorldState::Rooms(const std::vector<Chunk*>& chunks) {
    nlohmann::json out = nlohmann::json::array();
    for (const Chunk* c : chunks) {
        if (!c) continue;
        nlohmann::json names = nlohmann::json::array();
        for (const Building* b : c->AllBuildings())
            if (b) names.push_back(b->gameObject().name);
        out.push_back({{"name", c->gameObject().name},
                       {"number", c->Number()},
                       {"unlocked", c->IsActive()},
                       {"buildings", names}});
    }
    return out;
}

nlohmann::json WorldState::Storages(const Scene& scene) {
    nlohmann::json out = nlohmann::json::array();
    for (const Storage* s : scene.FindObjectsOfType<Storage>(true)) {
        nlohmann::json items = nlohmann::json::array();
        for (const StorableItem* item : s->Resources) {
            // A missing item or one without a kind is written as an empty string, so the later
            // items keep their positions: a gap between two items still gives three entries.
            const Resource* kind = item ? item->GetResource() : nullptr;
            items.push_back(kind ? kind->name : std::string());
        }
        // The full path is used here, unlike the plain names above, which tells apart storages of
        // the same name under different parents.
        out.push_back({{"name", s->gameObject().Path()},
                       {"capacity", s->StorageCapacity()},
                       {"level", s->CurrentLevel()},
                       {"items", items}});
    }
    return out;
}
