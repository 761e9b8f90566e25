// A worker house's scene data: its storage tray, its workers (figure, stack, legs, touch zone, resting spot) and their
// save entities.
#pragma once
#include <vector>
#include "content/WorldLayout.h"
#include "platform/Ref.h"

class GameObject;
class SavableEntity;
class Scene;
class SlaveHouse;
class WorldResources;

class WorkerHouseSite {
public:
    // Save ids inside a house's entity: the house, its storage's entity, then one entity per
    // worker (its level, and what it carries).
    static constexpr int kStorageEntityId = 2;
    static constexpr int kFirstWorkerEntityId = 3;
    static constexpr int kWorkerRecordId = 1;
    static constexpr int kWorkerCargoRecordId = 2;
    static constexpr int kWorkersPerHouse = 2;

    // Adds the house to the site's root (still inactive): the storage in front, the workers
    // resting beside it, hidden until hired.
    static SlaveHouse* Build(Scene& scene, GameObject* root, const SiteLayout& site, WorldResources& resources);
    // The house's child entities, in save order: the storage, then each worker.
    static std::vector<Ref<SavableEntity>> Entities(SlaveHouse& house);
};
