// Storages and farms for tests, built from scene data the way the content would set them.
#pragma once
#include <unistd.h>
#include <memory>
#include <string>
#include "core/ListResources.h"
#include "platform/ui/Image.h"
#include "production/Farm.h"
#include "production/GenerateResourceModule.h"
#include "production/Storage.h"
#include "world/Chunk.h"
#include "world/TestCoin.h"
#include "world/WorldTestKit.h"

namespace world_test {

// The default resource table, registered, with test coins as every kind's item.
struct ResourceTable {
    std::unique_ptr<ListResources> table = ListResources::CreateDefault();
    // The old registration is cleared before this table registers itself, so that a table from an
    // earlier test can't stay the current one.
    ResourceTable() {
        ListResources::ResetInstance();
        table->ConfigLoaded = true;
        table->Singleton();
        for (auto& kind : table->ownedKinds) kind->resource3D = CoinTemplate();
    }
    // The destructor body runs before the members are destroyed, so the registration is gone
    // before the table it refers to is freed.
    ~ResourceTable() { ListResources::ResetInstance(); }
    // The number is a position in the table and is not range checked, so it must name an existing
    // entry.
    Resource* Kind(int number) { return table->resourcesCount[static_cast<std::size_t>(number)].resource; }
};

// The defaults give a grid of 6 places per layer, so the starting capacity of 10 fills one layer
// and puts 4 places in a second.
struct StorageShape {
    int rows = 2;
    int columns = 3;
    glm::vec3 size{2.0f, 1.0f, 3.0f};
    float spaceY = 0.5f;
    int startCapacity = 10;
    float capacityStep = 5.0f;
    bool withBar = false;
};

// Builds the storage on an inactive object so that its settings are in place when it goes active.
// It comes back without places for items: the caller still has to run Initialize or restore a
// record with SetData.
inline Storage* MakeStorage(Scene& scene, const std::string& name, const StorageShape& shape = {}) {
    GameObject* go = scene.CreateGameObject(name);
    go->tag = "Storage";
    go->SetActive(false);
    Storage* s = go->AddComponent<Storage>();
    s->countRowsStorage = shape.rows;
    s->countColumnsStorage = shape.columns;
    s->sizeStorage = shape.size;
    s->spaceY = shape.spaceY;
    s->UpgradeSettings.StartCapacity = shape.startCapacity;
    s->UpgradeSettings.UpgradeStatValueStep = shape.capacityStep;
    // A zero starting price lets a test upgrade with a buyer that has no money set up.
    s->UpgradeSettings.StartPrice = 0;
    if (shape.withBar) {
        s->isNeedShowProgress = true;
        GameObject* bar = scene.CreateGameObject(name + "Bar", &go->transform());
        s->progressbarModule.image = bar->AddComponent<Image>();
        // The bar fills in 0.1 s, well within the half second that tests wait for items to land.
        s->fillDuration = 0.1f;
    }
    go->SetActive(true);
    return s;
}

// A farm with one producer of `kind` (period `period` s, each level `step` shorter) and its storage.
struct FarmRig {
    Farm* farm;
    GenerateResourceModule* module;
    Storage* storage;
    Image* bar;
};

// Returns a farm that is wired but neither bought nor initialized. The caller sets up the room,
// then the farm, storage and producer, in the order the test needs. The room may be null, in which
// case the farm is listed nowhere.
inline FarmRig MakeFarm(Scene& scene, Chunk* room, Resource* kind, Resource* money, float period, float step,
                        int capacity, int price = 0) {
    GameObject* go = scene.CreateGameObject("Farm");
    go->SetActive(false);
    Farm* farm = go->AddComponent<Farm>();
    farm->UpgradeSettings.StartPrice = price;
    farm->SetUpgradeResource(money);
    farm->openBuilding = scene.CreateGameObject("Open", &go->transform());

    StorageShape shape;
    shape.startCapacity = capacity;
    // The storage is made and activated on its own first, then moved under the farm, which is
    // still inactive.
    Storage* storage = MakeStorage(scene, "FarmStorage", shape);
    storage->transform().SetParent(&go->transform(), false);

    GameObject* mgo = scene.CreateGameObject("Generator", &go->transform());
    mgo->SetActive(false);
    auto* module = mgo->AddComponent<GenerateResourceModule>();
    module->resource = kind;
    module->storage = storage;
    module->spawnPosition = &mgo->transform();
    module->UpgradeSettings.StartTime = period;
    module->UpgradeSettings.UpgradeStatValueStep = step;
    module->UpgradeSettings.StartPrice = 10;
    module->SetUpgradeResource(money);
    GameObject* bar = scene.CreateGameObject("Bar", &mgo->transform());
    Image* image = bar->AddComponent<Image>();
    module->progressbarModule.image = image;
    mgo->SetActive(true);

    // The farm gets its storage and producer before it goes active, so it never runs half wired.
    farm->_storage = storage;
    farm->generateResourceModules = {module};
    go->SetActive(true);
    // Setting up the room's buildings must come after this, or the new farm is not in the list
    // yet.
    if (room) room->farms.push_back(farm);
    return {farm, module, storage, image};
}

}  // namespace world_test

#include <filesystem>
#include "persistence/SavingManager.h"
#include "platform/DataFolder.h"
#include "production/OfflineResourceGenerator.h"

namespace world_test {

// A save coordinator writing into a fresh folder of its own, with no timed saves.
struct SaveFolder {
    std::filesystem::path folder;
    SavingManager* manager = nullptr;
    explicit SaveFolder(Scene& scene, const std::string& name = "world_test_save") {
        // The process id keeps test programs running at the same time out of each other's folder,
        // and the removal below clears what an earlier run with the same id left.
        folder = std::filesystem::temp_directory_path() / (name + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        // The override comes before the manager is created, so that the manager can't start out
        // with the real data folder.
        DataFolder::SetOverride(folder);
        manager = scene.CreateGameObject("SavingManager")->AddComponent<SavingManager>();
        manager->AutosaveInterval = 0.0f;
    }
    ~SaveFolder() {
        // The override is dropped before the folder is deleted, so the data path never points at a
        // removed directory.
        DataFolder::SetOverride({});
        std::filesystem::remove_all(folder);
    }
    // The game was last saved `seconds` before this run started.
    void SetOffline(double seconds) {
        // The date is counted back from the recorded start of this run, not from the moment of the
        // call, so the span is exact however long the set-up took: 95 puts the save 95 s before
        // the start.
        manager->Time.SetLastGameDate(manager->Time.CurrentGameStartDate + TimeSpan::FromSeconds(-seconds));
    }
};

// Adds an offline producer of `kind` with its own period, filling the farm's storage.
inline OfflineResourceGenerator* AddOffline(Scene& scene, FarmRig& rig, Resource* kind, float period) {
    GameObject* go = scene.CreateGameObject("Offline", &rig.farm->transform());
    go->SetActive(false);
    auto* gen = go->AddComponent<OfflineResourceGenerator>();
    gen->resource = kind;
    gen->storage = rig.storage;
    gen->spawnPosition = &go->transform();
    gen->UpgradeSettings.StartTime = period;
    go->SetActive(true);
    rig.farm->offlineResourceGenerator = gen;
    return gen;
}

}  // namespace world_test
