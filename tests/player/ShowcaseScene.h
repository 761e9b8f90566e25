// A small lit yard for looking at the player: a floor, a few props, the character walking in a wide
// circle with dollars and coins on its back, the follow camera and the money counters.
#pragma once
#include <cmath>
#include <memory>
#include "content/PlayerTemplates.h"
#include "content/Prop.h"
#include "core/CurrencyType.h"
#include "core/ListResources.h"
#include "core/Resource.h"
#include "platform/Camera.h"
#include "platform/CameraBrain.h"
#include "platform/FrameDriver.h"
#include "platform/GameObject.h"
#include "platform/Light.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/input/FixedJoystick.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/tween/TweenEngine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "player/MoveCCModule.h"
#include "player/MultiColumnJointStack.h"
#include "player/PlayerController.h"
#include "production/Storage.h"
#include "services/GameSettingsService.h"
#include "services/Umbrella.h"
#include "upgrades/ProjectGameSettings.h"
#include "world/Chunk.h"

namespace showcase {

// Holds the physics world and the tween hooks for as long as the scene lives.
class Systems : public Component {
public:
    std::unique_ptr<PhysicsWorld> physics;
    std::unique_ptr<ListResources> table;
    std::vector<FrameDriver::HookId> hooks;
    // The fixed hook holds a raw pointer to the physics world, so hooks are removed here, before
    // the members are freed. The driver may already be gone, in which case there is nothing to
    // unhook.
    void OnDestroy() override {
        if (FrameDriver* d = FrameDriver::Current())
            for (auto id : hooks) d->RemoveHook(id);
        hooks.clear();
        ListResources::ResetInstance();
    }
};

// Holds the stick on a slowly turning direction, as a thumb steering round a bend.
class Steering : public Component {
public:
    Ref<FixedJoystick> joystick;
    float turnRate = 0.55f;
    float startAngle = 0.6f;
    void Update() override {
        _t += Time::deltaTime();
        // The angle is in radians, measured from +z towards +x. At time 0 it is 0.6, giving about
        // (0.56, 0.83); at 0.55 radians per second a full turn takes about 11.4 s.
        const float a = startAngle + _t * turnRate;
        if (FixedJoystick* j = joystick.Get()) j->InjectDirection({std::sin(a), std::cos(a)});
    }

private:
    float _t = 0;
};

struct Options {
    // Notes and coins handed over at once, the stick steering round a bend.
    bool carry = true;
    // Read only when carry is set, because Build returns before the steering object otherwise.
    bool steer = true;
    // A storage ahead of the player with six Bitcoin and six Ethereum.
    bool storage = false;
    // The frame driver already updates tweens (a scenario host does).
    bool tweenHooks = true;
};

// Fills the scene in dependency order: systems and table first, then scenery, camera, canvas and
// room, then the player, and last the optional storage and load. The returned pointer is owned by
// the scene and must not outlive it. The driver is the caller's and has to be the current one when
// the scene is torn down, so that Systems can take its hooks off again.
inline PlayerController* Build(Scene& scene, FrameDriver& driver, const Options& o = {}) {
    Scene::SetCurrent(&scene);
    GameObject* root = scene.CreateGameObject("Systems");
    auto* systems = root->AddComponent<Systems>();
    systems->physics = std::make_unique<PhysicsWorld>(scene);
    PhysicsWorld* world = systems->physics.get();
    // The raw pointer stays valid because Systems owns the world and removes this hook in
    // OnDestroy.
    systems->hooks.push_back(driver.AddFixedHook([world](float dt) { world->Step(dt); }, 0));
    if (o.tweenHooks) {
        systems->hooks.push_back(driver.AddFixedHook([](float dt) { TweenEngine::UpdateFixed(dt); }, 10));
        systems->hooks.push_back(
            driver.AddFrameHook([](float dt, float udt) { TweenEngine::UpdateFrame(dt, udt); }, 10));
    }
    ListResources::ResetInstance();
    systems->table = ListResources::CreateDefault();
    systems->table->ConfigLoaded = true;
    systems->table->Singleton();
    auto& character = ProjectServerInterface::GetGameSettings()->gameplaySettings.upgrades.upgradeTable.character;
    character.startStackLimit = 20;
    character.startSpeed = 4.0f;

    GameObject* sun = scene.CreateGameObject("Sun");
    sun->transform().SetEulerAngles({50, -35, 0});
    sun->AddComponent<Light>();
    // A box 1 high centred at -0.5 has its top at y = 0, the walking level. The path's top lies at
    // 0.02 and the tiles' at 0.01, so the overlapping surfaces never share a plane and do not
    // flicker. Only the floor gets a collider here.
    GameObject* floor = Prop(scene, "Floor", MeshKind::Box, {0, -0.5f, 0}, {60, 1, 60}, Hex(0xF3E9D8));
    floor->AddComponent<BoxCollider>();
    Prop(scene, "Path", MeshKind::Box, {0, -0.48f, 0}, {4, 1, 60}, Hex(0xE8D2B0));
    // Floor tiles in two tones so walking reads as walking.
    for (int x = -3; x <= 3; ++x)
        for (int z = -3; z <= 3; ++z)
            if ((x + z) % 2 == 0)
                Prop(scene, "Tile", MeshKind::Box, {static_cast<float>(x) * 4.0f, -0.49f, static_cast<float>(z) * 4.0f},
                     {4, 1, 4}, Hex(0xEADCC4));
    for (int i = 0; i < 6; ++i) {
        // Racks alternate sides while moving forward: i = 0 stands at x = -7, z = -10 and i = 5 at
        // x = 7, z = 15.
        const float x = (i % 2 ? 1.0f : -1.0f) * 7.0f, z = -10.0f + 5.0f * static_cast<float>(i);
        Prop(scene, "Rack", MeshKind::Box, {x, 0.7f, z}, {1.6f, 1.4f, 1.0f}, Hex(0x6C8CD5));
        // A rack is 1.0 deep, so its face is 0.5 from the centre. The 0.02 thick screen at 0.51
        // spans 0.50 to 0.52 and sits just outside it, on the +z face at the left and the -z face
        // at the right.
        Prop(scene, "Screen", MeshKind::Box, {x, 0.9f, z + (i % 2 ? -0.51f : 0.51f)}, {1.1f, 0.4f, 0.02f},
             Hex(0x7CF2C2));
    }
    Prop(scene, "Tree", MeshKind::Sphere, {-4, 1.2f, 9}, {1.8f, 1.8f, 1.8f}, Hex(0x6BCB77));
    Prop(scene, "Trunk", MeshKind::Cylinder, {-4, 0.3f, 9}, {0.3f, 0.6f, 0.3f}, Hex(0x9C6B4E));

    GameObject* cam = scene.CreateGameObject("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>();
    cam->AddComponent<CameraBrain>();

    GameObject* canvas = scene.CreateGameObject("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* stick = scene.CreateGameObject("Joystick", &canvas->transform());
    stick->AddComponent<RectTransform>()->SetAnchorPoint({0.5f, 0}, {0, 300}, {320, 320});
    auto* joystick = stick->AddComponent<FixedJoystick>();

    GameObject* roomObject = scene.CreateGameObject("Room");
    auto* room = roomObject->AddComponent<Chunk>();
    GameObject* start = scene.CreateGameObject("PlayerStart", &roomObject->transform());
    start->transform().SetPosition({0, 0, -2});
    room->defaultPlayerPosition = &start->transform();

    PlayerBuildOptions options;
    options.table = systems->table.get();
    options.canvas = &canvas->transform();
    PlayerController* player = PlayerTemplates::Build(scene, options);
    player->Init(joystick, {room});
    // Null records stand for a first start. The order is player, then stack, then movement, and
    // all three come after Init.
    player->SetData(nullptr);
    player->stackModule->SetData(nullptr);
    player->moveModule->SetData(nullptr);
    PlayerTemplates::BuildFollowCamera(scene, player->transform());

    if (o.storage) {
        GameObject* go = scene.CreateGameObject("Storage");
        go->tag = "Storage";
        // Kept inactive until its fields, position and trigger are set, so activation finds it
        // fully configured.
        go->SetActive(false);
        go->transform().SetPosition({0, 0, 6});
        auto* storage = go->AddComponent<Storage>();
        // Three by four makes twelve places, as many as the coins spawned below, and the capacity
        // of 24 leaves room to spare.
        storage->countRowsStorage = 3;
        storage->countColumnsStorage = 4;
        storage->sizeStorage = {2.4f, 1, 1.8f};
        storage->spaceY = 0.16f;
        storage->UpgradeSettings.StartCapacity = 24;
        auto* zone = go->AddComponent<BoxCollider>();
        zone->SetIsTrigger(true);
        // With the centre at y = 1 the zone reaches from the floor to 2 high, and from z = 4.8 to
        // 7.2. The player starts at z = -2, outside it, and has to walk in.
        zone->SetSize({2.8f, 2, 2.4f});
        zone->SetCenter({0, 1, 0});
        Prop(scene, "Tray", MeshKind::Box, {0, 0.03f, 6}, {2.8f, 0.06f, 2.4f}, Hex(0x4FB0C6));
        go->SetActive(true);
        // The storage gets its record before the coins are spawned into it.
        storage->SetData(nullptr);
        ListResources* t = systems->table.get();
        storage->SpawnResources({ResourceCount(t->GetResource(CurrencyType::Exchange), 6),
                                 ResourceCount(t->GetResource(CurrencyType::Ethereum), 6)},
                                room);
    }
    if (!o.carry) return player;

    // Something to carry: notes and coins of three kinds, handed over as a bank and storages would.
    ListResources* t = systems->table.get();
    Resource* kinds[] = {t->GetResource(CurrencyType::Exchange), t->GetResource(CurrencyType::Ethereum),
                         t->GetResource(CurrencyType::Dogecoin)};
    // The farms of these kinds are open, so their counters show.
    player->OnOpenFarm({ResourceCount(kinds[0], 0), ResourceCount(kinds[1], 0), ResourceCount(kinds[2], 0)});
    // Ten notes and ten coins each stay below the stack limit of 20 set above.
    for (int i = 0; i < 10; ++i) player->AddResource(t->GetResource(CurrencyType::Dollar), StackType::Main, nullptr);
    // These 24 go straight to the money module, not through the player's AddResource as the ten
    // above do.
    for (int i = 0; i < 24; ++i) player->moneyModule.AddResource(t->GetResource(CurrencyType::Dollar));
    // Cycling through three kinds over ten items gives four of the first and three of each other,
    // mixed in order.
    for (int i = 0; i < 10; ++i) player->AddResource(kinds[i % 3], StackType::Main, nullptr);

    if (o.steer) {
        GameObject* steer = scene.CreateGameObject("Steering");
        steer->AddComponent<Steering>()->joystick = joystick;
    }
    return player;
}

}  // namespace showcase
