/*
 * Assembles a worker house under a given root: first the storage tray, then the workers, then the
 * SlaveHouse that ties them together. Each worker is a walking root object with a jointed figure,
 * a stack on its back and a touch zone as children, and a separate resting spot that belongs to
 * the house. The pieces are joined through plain pointers set here, so a part has to exist before
 * the object that refers to it is filled in. Saving works by pairs of ids: an entity id that
 * differs within the house, and record ids that need to differ only within one entity.
 */
#include "content/WorkerHouseSite.h"
#include <memory>
#include <string>
#include "content/Prop.h"
#include "content/WorkerColumn.h"
#include "content/WorldResources.h"
#include "core/Resource.h"
#include "persistence/SavableEntity.h"
#include "platform/Animator.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/TextMesh.h"
#include "platform/Transform.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/GlyphCatalog.h"
#include "platform/ui/Sprite.h"
#include "player/CryptoColumn.h"
#include "player/FigureAnimator.h"
#include "player/MultiColumnJointStack.h"
#include "content/ResourceItemTemplates.h"
#include "player/StackCounter.h"
#include "production/Storage.h"
#include "workers/BotCargo.h"
#include "workers/Slave.h"
#include "workers/SlaveHouse.h"
#include "workers/SlaveTriggerModule.h"

namespace {

// How an upgradable object of the house reads on its upgrade screen.
template <typename T>
void ShowAs(T& object, const std::string& upgradeName, unsigned colour, const char* icon) {
    object.UpgradeSettings.UpgradeName = upgradeName;
    GlyphCatalog::Add(upgradeName);
    object.UpgradeSettings.UpgradeColor = Hex(colour);
    object.UpgradeSettings.UpgradeSprite = Sprite::MakeIcon(icon);
}

// The worker is a touch glossier than the props around it, like the player's figure.
constexpr float kWorkerGloss = 0.25f;

// A cousin of the player's figure in work clothes: hard hat, high-visibility vest, overalls.
GameObject* BuildFigure(Scene& scene, Transform* root, Animator*& animatorOut) {
    GameObject* visual = scene.CreateGameObject("Visual", root);
    // Scales the whole figure, so the measurements below are before scaling: a hip at 0.72 ends up
    // about 0.62 above the ground.
    visual->transform().SetLocalScale(glm::vec3(0.86f));
    auto* animator = visual->AddComponent<Animator>();
    auto* figure = visual->AddComponent<FigureAnimator>();
    figure->animator = animator;
    // The walk animation's "speed" is 20 × the agent's speed: about two steps a second at a walk.
    figure->stepRate = 0.045f;
    figure->swing = 34.0f;
    Transform* vt = &visual->transform();
    const glm::vec4 vest = Hex(0xFF8A1F), overalls = Hex(0x34558B), skin = Hex(0xE8B48A), hat = Hex(0xFFD23F),
                    stripe = Hex(0xEDEDED), boots = Hex(0x5B4636);
    // The pivot sits at the hip, so turning it swings leg and boot together. Positions below it
    // are relative: the boot's centre is at 0.72 - 0.66 = 0.06, half its height of 0.12, which
    // puts the sole on the ground.
    Transform* leftLeg = Pivot(scene, "LeftLeg", vt, {-0.15f, 0.72f, 0});
    Prop(scene, "Leg", MeshKind::Capsule, {0, -0.34f, 0}, {0.26f, 0.36f, 0.26f}, overalls, leftLeg, kWorkerGloss);
    Prop(scene, "Boot", MeshKind::Box, {0, -0.66f, 0.04f}, {0.24f, 0.12f, 0.34f}, boots, leftLeg, kWorkerGloss);
    Transform* rightLeg = Pivot(scene, "RightLeg", vt, {0.15f, 0.72f, 0});
    Prop(scene, "Leg", MeshKind::Capsule, {0, -0.34f, 0}, {0.26f, 0.36f, 0.26f}, overalls, rightLeg, kWorkerGloss);
    Prop(scene, "Boot", MeshKind::Box, {0, -0.66f, 0.04f}, {0.24f, 0.12f, 0.34f}, boots, rightLeg, kWorkerGloss);
    // This pivot is at the origin, so the parts of the upper body give their heights from the
    // ground. The arms hang from it as well and follow when the body moves.
    Transform* body = Pivot(scene, "Body", vt, {0, 0, 0});
    Prop(scene, "Torso", MeshKind::Capsule, {0, 1.02f, 0}, {0.66f, 0.42f, 0.48f}, vest, body, kWorkerGloss);
    // Slightly wider and deeper than the torso (0.68 to 0.66, 0.5 to 0.48), or the vest would hide
    // it.
    Prop(scene, "Stripe", MeshKind::Box, {0, 1.0f, 0}, {0.68f, 0.07f, 0.5f}, stripe, body, 0.6f);
    Prop(scene, "Bib", MeshKind::Box, {0, 0.86f, 0.2f}, {0.34f, 0.26f, 0.06f}, overalls, body, kWorkerGloss);
    Prop(scene, "Head", MeshKind::Sphere, {0, 1.6f, 0}, {0.46f, 0.46f, 0.46f}, skin, body, kWorkerGloss);
    Prop(scene, "HardHat", MeshKind::Sphere, {0, 1.74f, 0}, {0.5f, 0.32f, 0.5f}, hat, body, 0.7f);
    Prop(scene, "Brim", MeshKind::Cylinder, {0, 1.7f, 0.04f}, {0.6f, 0.03f, 0.62f}, hat, body, 0.7f);
    // The front face reaches 0.21 + 0.02 = 0.23, exactly the head's radius, so the band shows
    // where the sphere curves away to the sides.
    Prop(scene, "Eyes", MeshKind::Box, {0, 1.6f, 0.21f}, {0.24f, 0.05f, 0.04f}, Hex(0x22223B), body, kWorkerGloss);
    // The arm turns about the shoulder; its parts are placed downwards from there.
    Transform* leftArm = Pivot(scene, "LeftArm", body, {-0.4f, 1.28f, 0});
    Prop(scene, "Arm", MeshKind::Capsule, {0, -0.3f, 0}, {0.17f, 0.32f, 0.17f}, vest, leftArm, kWorkerGloss);
    Prop(scene, "Glove", MeshKind::Sphere, {0, -0.62f, 0}, {0.17f, 0.17f, 0.17f}, Hex(0x6B8F3C), leftArm, kWorkerGloss);
    Transform* rightArm = Pivot(scene, "RightArm", body, {0.4f, 1.28f, 0});
    Prop(scene, "Arm", MeshKind::Capsule, {0, -0.3f, 0}, {0.17f, 0.32f, 0.17f}, vest, rightArm, kWorkerGloss);
    Prop(scene, "Glove", MeshKind::Sphere, {0, -0.62f, 0}, {0.17f, 0.17f, 0.17f}, Hex(0x6B8F3C), rightArm,
         kWorkerGloss);
    figure->body = body;
    figure->leftArm = leftArm;
    figure->rightArm = rightArm;
    figure->leftLeg = leftLeg;
    figure->rightLeg = rightLeg;
    animatorOut = animator;
    return visual;
}

// The index counts from zero and settles what sets the workers apart: name, colour, start price,
// whether it can be bought at once, and entity id. The worker is returned inactive.
Slave* BuildWorker(Scene& scene, Transform* house, int index, glm::vec3 restAt, WorldResources& resources) {
    const std::string name = "Worker" + std::to_string(index + 1);
    // A child of the house and not of the worker, so the spot stays where it is when the worker
    // walks off.
    GameObject* rest = scene.CreateGameObject(name + "Rest", house);
    rest->transform().SetLocalPosition(restAt);

    GameObject* root = scene.CreateGameObject(name, house);
    root->SetActive(false);
    root->transform().SetLocalPosition(restAt);
    // Half a turn makes the figure, built facing +z, look towards -z, the side of the house where
    // the tray stands.
    root->transform().SetLocalEulerAngles({0, 180, 0});
    Transform* rt = &root->transform();

    Animator* animator = nullptr;
    GameObject* visual = BuildFigure(scene, rt, animator);

    GameObject* stackGo = scene.CreateGameObject("Stack", rt);
    // Negative z is behind the figure, so the load rides on its back.
    stackGo->transform().SetLocalPosition({0, 0.56f, -0.42f});
    auto* stack = stackGo->AddComponent<MultiColumnJointStack>();
    stack->DistBetweenColumns = 0.62f;
    stack->ColumnsDirection = {1, 0, 0};
    stack->OffsetBetweenColumnItems = {0, ResourceItemTemplates::kItemSpacing, 0};
    stack->AlignColumnsDuration = 0.2f;
    // Kinds 1 to 3 are carried, one column each; kind 0 is the money that pays for upgrades.
    std::vector<Resource*> crypto = {resources.Kind(1), resources.Kind(2), resources.Kind(3)};
    stack->countingColumns = {WorkerCoinColumn(crypto[0]), WorkerCoinColumn(crypto[1])};
    stack->keepingColumn = WorkerCoinColumn(crypto[2]);
    stack->SetUpgradeResource(resources.Kind(0));

    GameObject* zone = scene.CreateGameObject("Touch", rt);
    auto* box = zone->AddComponent<BoxCollider>();
    box->SetIsTrigger(true);
    box->SetSize({1.0f, 1.6f, 1.0f});
    // The centre is at half the height of 1.6, so the zone reaches from the ground up to 1.6.
    box->SetCenter({0, 0.8f, 0});
    auto* touch = zone->AddComponent<SlaveTriggerModule>();

    auto* agent = root->AddComponent<NavMeshAgent>();
    agent->radius = 0.35f;
    agent->acceleration = 12.0f;
    agent->angularSpeed = 540.0f;

    auto* slave = root->AddComponent<Slave>();
    slave->targetResources = crypto;
    slave->spendResourceTime = 0.15f;
    slave->StartSearchResourceDelay = 0.4f;
    slave->DelayGoToStorage = 0.4f;
    slave->DelaySearchNewResource = 0.25f;
    // Only the first worker is on offer from the start; the other waits for the house's farm
    // count.
    slave->AvaibleToBuy = index == 0;
    slave->baseSlave = rt;
    slave->moveModule.navMeshAgent = agent;
    slave->triggerModule = touch;
    slave->visualModule.animator = animator;
    slave->visualModule.visual = visual;
    // Points at the resting spot made above, which therefore has to live as long as the worker.
    slave->defaultPosition = &rest->transform();
    slave->stackModule = stack;
    slave->SetUpgradeResource(resources.Kind(0));
    // Used when the settings have no entry for the room.
    slave->UpgradeSettings.StartSpeed = 2.5f;
    slave->UpgradeSettings.SpeedUpgradeStep = 0.1f;
    slave->UpgradeSettings.StartCapacity = 3;
    slave->UpgradeSettings.CapacityUpgradeStep = 1;
    slave->UpgradeSettings.StartPrice = index == 0 ? 150 : 250;
    // Both workers use the same record ids, 1 for the worker and 2 for its cargo. They do not
    // clash because each worker has an entity of its own.
    slave->SetUniqueID(WorkerHouseSite::kWorkerRecordId);
    ShowAs(*slave, "工人 " + std::to_string(index + 1), index == 0 ? 0x577590 : 0x43AA8B, "worker");
    auto* cargo = root->AddComponent<BotCargo>();
    cargo->slave = slave;
    cargo->_uniqueID = WorkerHouseSite::kWorkerCargoRecordId;
    // Counts on from the first worker's id: index 0 gives 3, index 1 gives 4. Changing the start
    // or the order would match old saves to the wrong worker.
    root->AddComponent<SavableEntity>()->_uniqueID = WorkerHouseSite::kFirstWorkerEntityId + index;
    return slave;
}

}  // namespace

// Expects a root that is still inactive, and leaves activating it to the caller. The site layout
// is not used.
SlaveHouse* WorkerHouseSite::Build(Scene& scene, GameObject* root, const SiteLayout&, WorldResources& resources) {
    Resource* dollars = resources.Kind(0);
    Transform* rt = &root->transform();

    // The tray in front of the house, where the workers unload and the player collects.
    GameObject* sgo = scene.CreateGameObject("Storage", rt);
    sgo->tag = "Storage";
    // Switched off while its fields are filled in and switched on again once the save entity is
    // attached.
    sgo->SetActive(false);
    sgo->transform().SetLocalPosition({0, 0.12f, -1.2f});
    auto* zone = sgo->AddComponent<BoxCollider>();
    zone->SetIsTrigger(true);
    zone->SetSize({2.2f, 2.0f, 0.9f});
    auto* storage = sgo->AddComponent<Storage>();
    storage->countRowsStorage = 4;
    storage->countColumnsStorage = 2;
    storage->sizeStorage = {2.0f, 0.3f, 0.8f};
    storage->spaceY = 0.15f;
    storage->storedItemLayer = WorldLayout::kStoredItemLayer;
    storage->UpgradeSettings.StartCapacity = 30;
    storage->UpgradeSettings.UpgradeStatValueStep = 10;
    storage->UpgradeSettings.StartPrice = 120;
    storage->SetUpgradeResource(dollars);
    // Record 1 inside the storage's own entity, so it does not collide with a worker's record 1.
    storage->SetUniqueID(1);
    ShowAs(*storage, "托盘容量", 0x90BE6D, "storage");
    sgo->AddComponent<SavableEntity>()->_uniqueID = kStorageEntityId;
    sgo->SetActive(true);

    auto* house = root->AddComponent<SlaveHouse>();
    house->slaveStorage = storage;
    // The second worker may be hired once the room's second farm is open.
    house->FarmsCountsToUnlockSlaves = {2};
    // The spots lie 1.1 apart along z: the first worker rests at z = -1.0, the second at 0.1.
    for (int i = 0; i < kWorkersPerHouse; ++i)
        // Resting beside the house on the aisle's side, clear of the tray and the pads.
        house->slaves.push_back(BuildWorker(scene, rt, i, {-1.9f, 0, -1.0f + 1.1f * static_cast<float>(i)}, resources));
    // The storage comes first and the workers follow by index, so the list can be filled only
    // after the loop above.
    house->UpgradableObjects = {storage};
    for (Slave* s : house->slaves) house->UpgradableObjects.push_back(s);
    return house;
}

// Leaves out a missing storage or worker instead of adding an empty place. With all present the
// entity ids run 2, 3, 4.
std::vector<Ref<SavableEntity>> WorkerHouseSite::Entities(SlaveHouse& house) {
    std::vector<Ref<SavableEntity>> out;
    if (Storage* s = house.SlaveStorage()) out.emplace_back(s->gameObject().GetComponent<SavableEntity>());
    for (Slave* s : house.slaves)
        if (s) out.emplace_back(s->gameObject().GetComponent<SavableEntity>());
    return out;
}
