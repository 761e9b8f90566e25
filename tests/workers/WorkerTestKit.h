// A headless yard for worker tests: a walkable floor, farms with trays, worker houses and workers, physics and
// navigation stepped as in the game.
#pragma once
#include <memory>
#include <string>
#include <vector>
#include "core/ListResources.h"
#include "core/Resource.h"
#include "persistence/SavableEntity.h"
#include "platform/FrameDriver.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshObstacle.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/tween/TweenEngine.h"
#include "player/CryptoColumn.h"
#include "player/MultiColumnJointStack.h"
#include "player/Resource3D.h"
#include "content/ResourceItemTemplates.h"
#include "production/Farm.h"
#include "production/GenerateResourceModule.h"
#include "production/Storage.h"
#include "workers/BotCargo.h"
#include "workers/Slave.h"
#include "workers/SlaveHouse.h"
#include "workers/SlaveTriggerModule.h"

namespace worker_test {

// The numbers MakeWorker builds a worker from. At level n the speed is startSpeed * (1 +
// speedStep)^n and the load is startCapacity + n * capacityStep, so the defaults give 3.3 and 6
// once hired.
struct WorkerSpec {
    float startSpeed = 3.0f;
    float speedStep = 0.1f;
    int startCapacity = 4;
    int capacityStep = 2;
    int price = 0;
    // When false, both paid and free upgrades are refused, so Yard::Hire leaves the worker at
    // level 0.
    bool available = true;
    // Short pauses keep the tests quick; the order of steps is what they check.
    float searchDelay = 0.1f;
    float goToStorageDelay = 0.1f;
    float spendTime = 0.1f;
    float searchNewDelay = 0.2f;
};

// Owns the whole world of one test. The scene is declared first because physics, navigation and
// the driver are built on it, and members are destroyed in reverse order, so it also goes last.
class Yard {
public:
    Scene scene;
    PhysicsWorld physics{scene};
    NavMesh nav{scene};
    FrameDriver driver{scene};
    std::unique_ptr<ListResources> table = ListResources::CreateDefault();

    // The current scene, the tweens and the resource table instance are static, so anything left
    // by an earlier yard is cleared before this one's table is installed.
    Yard() {
        Scene::SetCurrent(&scene);
        TweenEngine::KillAll();
        ListResources::ResetInstance();
        table->ConfigLoaded = true;
        table->Singleton();
        ResourceItemTemplates::AttachTo(*table);
        // The hook captures this, so a yard has to stay where it was constructed. The numbers 0, 5
        // and 10 place navigation between physics and the fixed tweens, whatever the order of
        // registration.
        driver.AddFixedHook([this](float dt) { physics.Step(dt); }, 0);
        driver.AddFixedHook([](float dt) { TweenEngine::UpdateFixed(dt); }, 10);
        nav.AttachTo(driver, 5);
        driver.AddFrameHook([](float dt, float udt) { TweenEngine::UpdateFrame(dt, udt); }, 10);
    }
    // The body runs before the members are destroyed, so tweens are dropped while the objects they
    // move still exist, and the static pointers are reset before the table and scene behind them
    // go away.
    ~Yard() {
        TweenEngine::KillAll();
        ListResources::ResetInstance();
        Scene::SetCurrent(nullptr);
    }

    // The number is a position in the table's list, not an id, and it is not range-checked here.
    Resource* Kind(int number) { return table->resourcesCount[static_cast<std::size_t>(number)].resource; }
    Resource* Dollars() { return Kind(0); }
    Resource* Bitcoin() { return Kind(1); }
    Resource* Ethereum() { return Kind(2); }

    void Seconds(float s) { driver.RunFor(s); }
    void Frames(int n) { driver.Run(n); }

    // The walkable floor (top at y = 0) with walls round it.
    void Floor(glm::vec2 size) {
        GameObject* go = scene.CreateGameObject("Floor");
        // The box is 1 high and centred at -0.5, which puts its top at y = 0.
        go->transform().SetPosition({0, -0.5f, 0});
        go->AddComponent<BoxCollider>()->SetSize({size.x, 1, size.y});
        go->AddComponent<NavMeshSurface>();
        const float hx = size.x * 0.5f, hz = size.y * 0.5f;
        // Each wall is 0.5 thick and centred 0.25 outside the edge, so its inner face meets the
        // floor's edge: for size 16 the centre is at 8.25 and the face at 8. The extra 1 in length
        // closes the corners.
        Block("WallN", {0, 1, hz + 0.25f}, {size.x + 1, 2, 0.5f});
        Block("WallS", {0, 1, -hz - 0.25f}, {size.x + 1, 2, 0.5f});
        Block("WallE", {hx + 0.25f, 1, 0}, {0.5f, 2, size.y + 1});
        Block("WallW", {-hx - 0.25f, 1, 0}, {0.5f, 2, size.y + 1});
    }
    GameObject* Block(const char* name, glm::vec3 center, glm::vec3 size) {
        GameObject* go = scene.CreateGameObject(name);
        go->transform().SetPosition(center);
        go->AddComponent<BoxCollider>()->SetSize(size);
        // The collider stops bodies in physics and the obstacle keeps paths away; a block needs
        // both to stand in a worker's way.
        go->AddComponent<NavMeshObstacle>();
        return go;
    }

    static Storage* MakeStorage(Scene& scene, Transform* parent, glm::vec3 local, int capacity) {
        GameObject* go = scene.CreateGameObject("Storage", parent);
        go->tag = "Storage";
        // The object stays inactive until its fields are set, so nothing that runs on activation
        // sees the defaults. The other builders below follow the same pattern.
        go->SetActive(false);
        go->transform().SetLocalPosition(local);
        auto* zone = go->AddComponent<BoxCollider>();
        zone->SetIsTrigger(true);
        zone->SetSize({1.6f, 2.0f, 1.2f});
        auto* s = go->AddComponent<Storage>();
        s->countRowsStorage = 2;
        s->countColumnsStorage = 2;
        s->sizeStorage = {1.2f, 0.3f, 0.8f};
        s->spaceY = 0.15f;
        s->UpgradeSettings.StartCapacity = capacity;
        go->SetActive(true);
        // Has to come after StartCapacity is set, since the storage takes its starting size from
        // the upgrade settings.
        s->Initialize();
        return s;
    }

    // A bought farm at `at` whose tray lies there; it produces nothing by itself.
    Farm* MakeFarm(const std::string& name, glm::vec3 at, Resource* kind) {
        GameObject* go = scene.CreateGameObject(name);
        go->SetActive(false);
        go->transform().SetPosition(at);
        auto* farm = go->AddComponent<Farm>();
        farm->openBuilding = scene.CreateGameObject("Open", &go->transform());
        Storage* storage = MakeStorage(scene, &go->transform(), {0, 0.1f, 0}, 20);
        GameObject* mgo = scene.CreateGameObject("Generator", &go->transform());
        mgo->SetActive(false);
        auto* module = mgo->AddComponent<GenerateResourceModule>();
        module->resource = kind;
        module->storage = storage;
        module->spawnPosition = &mgo->transform();
        // This long interval is what keeps the generator quiet during a test, so the tray holds
        // only what Lay puts there.
        module->UpgradeSettings.StartTime = 10000.0f;
        mgo->SetActive(true);
        farm->_storage = storage;
        farm->generateResourceModules = {module};
        go->SetActive(true);
        farm->Init(nullptr);
        farm->Initialize();
        // The free upgrade from level 0 is the purchase, and it needs Init and Initialize to have
        // run first.
        farm->FreeUpgrade();
        return farm;
    }
    // Lays `count` items of the kind on the farm's tray, as produced and landed.
    std::vector<Resource3D*> Lay(Farm* farm, Resource* kind, int count) {
        std::vector<Resource3D*> items;
        Storage* s = farm->_storage;
        for (int i = 0; i < count; ++i) {
            auto* item = kind->SpawnResource<Resource3D>(s->transform(), nullptr);
            // AddResource enters the item in the storage and returns its slot as a local position,
            // which is why the item is spawned as a child of the storage. EndTakeResource then
            // marks it as arrived. The count is not checked against the tray's capacity, which
            // MakeFarm starts at 20.
            item->transform().SetLocalPosition(s->AddResource(item));
            s->EndTakeResource(item);
            items.push_back(item);
        }
        return items;
    }

    // A bought worker house at `at` with an empty storage in front (−z) and no workers of its own.
    SlaveHouse* MakeHouse(const std::string& name, glm::vec3 at, int capacity, std::vector<Slave*> workers = {}) {
        GameObject* go = scene.CreateGameObject(name);
        go->SetActive(false);
        go->transform().SetPosition(at);
        auto* house = go->AddComponent<SlaveHouse>();
        house->openBuilding = scene.CreateGameObject("Open", &go->transform());
        house->slaveStorage = MakeStorage(scene, &go->transform(), {0, 0.1f, 0}, capacity);
        // The list order matters: the first worker is the one hired with the house, and HireNext
        // follows the same order.
        house->slaves = std::move(workers);
        house->slaveStorage->SetOwner(house);
        // The house is returned active but not yet bought; that takes Init followed by Buy, or a
        // restored record.
        go->SetActive(true);
        return house;
    }
    // Call Init on the house first. Reaching level 1 also hires its first worker for free, if that
    // worker is available.
    static void Buy(SlaveHouse* house) {
        house->Initialize();
        house->FreeUpgrade();
    }

    // A worker standing at `at`, not hired yet (its record made, behaviour built).
    Slave* MakeWorker(const std::string& name, glm::vec3 at, const WorkerSpec& spec = {}) {
        GameObject* root = scene.CreateGameObject(name);
        // The root is not switched on again here: an unhired worker stays hidden, and hiring it is
        // what shows it.
        root->SetActive(false);
        root->transform().SetPosition(at);
        // The rest point is a separate object, not a child of the worker, so it stays put when the
        // worker walks away.
        GameObject* rest = scene.CreateGameObject(name + "Rest");
        rest->transform().SetPosition(at);
        auto* agent = root->AddComponent<NavMeshAgent>();
        agent->radius = 0.35f;
        agent->acceleration = 30.0f;
        agent->angularSpeed = 720.0f;
        GameObject* stackGo = scene.CreateGameObject("Stack", &root->transform());
        stackGo->transform().SetLocalPosition({0, 0.6f, -0.4f});
        auto* stack = stackGo->AddComponent<MultiColumnJointStack>();
        stack->OffsetBetweenColumnItems = {0, 0.13f, 0};
        std::vector<Resource*> crypto = {Kind(1), Kind(2), Kind(3)};
        // Called by the stack whenever it needs a column, long after this function has returned,
        // so the resource list is captured by value. The capacity of 100 is only a start: after a
        // hire the last column holds the worker's load, 6 at level 1.
        stack->keepingColumn = [crypto](Scene& s, Transform* parent) {
            GameObject* go = s.CreateGameObject("Column", parent);
            go->SetActive(false);
            auto* c = go->AddComponent<CryptoColumn>();
            c->targetResources = crypto;
            c->capacity = 100;
            go->SetActive(true);
            return go;
        };
        GameObject* zone = scene.CreateGameObject("Touch", &root->transform());
        auto* box = zone->AddComponent<BoxCollider>();
        box->SetIsTrigger(true);
        box->SetSize({1.0f, 1.6f, 1.0f});
        // Centred at half its height of 1.6, so the touch zone reaches from the worker's feet
        // upwards.
        box->SetCenter({0, 0.8f, 0});
        auto* touch = zone->AddComponent<SlaveTriggerModule>();
        auto* slave = root->AddComponent<Slave>();
        slave->targetResources = crypto;
        slave->spendResourceTime = spec.spendTime;
        slave->StartSearchResourceDelay = spec.searchDelay;
        slave->DelayGoToStorage = spec.goToStorageDelay;
        slave->DelaySearchNewResource = spec.searchNewDelay;
        slave->AvaibleToBuy = spec.available;
        slave->baseSlave = &root->transform();
        slave->moveModule.navMeshAgent = agent;
        slave->triggerModule = touch;
        slave->defaultPosition = &rest->transform();
        slave->stackModule = stack;
        slave->SetUpgradeResource(Dollars());
        // Each step comes before its starting value here, the reverse of their order in
        // WorkerSpec. All of them are plain numbers, so a swapped pair would still compile.
        slave->SetConfig(0.05f, 0.25f, spec.price, 2, spec.speedStep, spec.startSpeed, spec.capacityStep,
                         spec.startCapacity);
        // Every worker built here gets the same ids, so tests that restore workers hand each one
        // its record directly through SetData.
        slave->SetUniqueID(1);
        auto* cargo = root->AddComponent<BotCargo>();
        cargo->slave = slave;
        root->AddComponent<SavableEntity>()->_uniqueID = 3;
        return slave;
    }
    // Gives the worker its farms and houses, its first record, and hires it.
    static void Hire(Slave* worker, std::vector<Farm*> farms, std::vector<SlaveHouse*> houses) {
        // The order is fixed: links first, then the first record, then the free upgrade from level
        // 0 to 1. Both lists may be empty.
        worker->Init(std::move(farms), std::move(houses));
        worker->Initialize();
        worker->FreeUpgrade();
    }
    static int Carried(const Slave* worker) {
        // A worker whose behaviour has not been built yet counts as carrying nothing.
        return worker->slaveBehaviorInstruction ? worker->slaveBehaviorInstruction->TotalResourcesCount() : 0;
    }
    static int Count(const Storage* s) { return static_cast<int>(s->Resources.size()); }
};

}  // namespace worker_test
