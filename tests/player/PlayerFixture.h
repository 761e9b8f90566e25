// A headless world with the real player built from its template, the default resource table and a room.
#pragma once
#include <memory>
#include "content/PlayerTemplates.h"
#include "core/CurrencyType.h"
#include "core/ListResources.h"
#include "core/Resource.h"
#include "platform/Camera.h"
#include "platform/FrameDriver.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/input/FixedJoystick.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/tween/TweenEngine.h"
#include "platform/ui/Canvas.h"
#include "player/MoveCCModule.h"
#include "player/MultiColumnJointStack.h"
#include "player/PlayerController.h"
#include "services/GameSettingsService.h"
#include "services/Umbrella.h"
#include "upgrades/ProjectGameSettings.h"
#include "world/Chunk.h"

// Builds a running game without a window: the constructor makes the scene current, publishes the
// resource table, hooks physics and tweens into the frame driver, then creates camera, canvas,
// room and player in that order, since the player's build and Init take the table, canvas,
// joystick and room. Tests then drive time through Frames or Seconds and read results through the
// accessors. The scene is declared before the physics world and the driver, which both hold it, so
// it is destroyed after them.
struct PlayerWorld {
    Scene scene;
    PhysicsWorld world{scene};
    FrameDriver driver{scene};
    std::unique_ptr<ListResources> table = ListResources::CreateDefault();
    FixedJoystick* joystick = nullptr;
    Chunk* room = nullptr;
    PlayerController* player = nullptr;
    Camera* camera = nullptr;

    // withLooks: the selectable looks, so a new player starts with the look selection.
    explicit PlayerWorld(bool load = true, bool withLooks = false) {
        Scene::SetCurrent(&scene);
        // The instance is global to the process, so it is reset before this world's own table
        // takes the place; otherwise one test's table could carry over into the next.
        ListResources::ResetInstance();
        table->ConfigLoaded = true;
        table->Singleton();
        // The player's numbers as the local settings give them.
        auto& character = ProjectServerInterface::GetGameSettings()->gameplaySettings.upgrades.upgradeTable.character;
        // The settings object is shared too, so these numbers are written before the player is
        // built. Tests count on them: with a limit of 20, a storage of 25 coins keeps 5.
        character.startStackLimit = 20;
        character.defaultStackLimitUpgrade = 5;
        character.startSpeed = 5.0f;
        character.defaultSpeedUpgrade = 0.1f;
        driver.AddFixedHook([this](float dt) { world.Step(dt); });
        driver.AddFixedHook([](float dt) { TweenEngine::UpdateFixed(dt); }, 10);
        driver.AddFrameHook([](float dt, float udt) { TweenEngine::UpdateFrame(dt, udt); });

        GameObject* cam = scene.CreateGameObject("Main Camera");
        cam->tag = "MainCamera";
        camera = cam->AddComponent<Camera>();
        GameObject* canvas = scene.CreateGameObject("Canvas");
        canvas->AddComponent<Canvas>();
        joystick = canvas->AddComponent<FixedJoystick>();

        GameObject* roomObject = scene.CreateGameObject("Room");
        room = roomObject->AddComponent<Chunk>();
        GameObject* start = scene.CreateGameObject("Start", &roomObject->transform());
        start->transform().SetPosition({2, 0, 3});
        room->defaultPlayerPosition = &start->transform();

        PlayerBuildOptions options;
        options.table = table.get();
        options.canvas = &canvas->transform();
        options.withLooks = withLooks;
        player = PlayerTemplates::Build(scene, options);
        player->Init(joystick, {room});
        // With load false the player is built and initialised but has no records yet, so a test
        // can pass its own to SetData.
        if (load) Load();
    }
    ~PlayerWorld() {
        // This body runs before the members are destroyed, so tweens stop while the objects they
        // move still exist, and the global instance is reset before the table is freed.
        TweenEngine::KillAll();
        ListResources::ResetInstance();
    }

    // A first start: the player's record first, then its stack's and its movement's.
    void Load() {
        player->SetData(nullptr);
        stack()->SetData(nullptr);
        move()->SetData(nullptr);
        Frames(2);
    }

    MultiColumnJointStack* stack() const { return player->stackModule.Get(); }
    MoveCCModule* move() const { return player->moveModule.Get(); }
    Resource* Kind(CurrencyType t) { return table->GetResource(t); }
    Resource* Dollar() { return Kind(CurrencyType::Dollar); }
    Resource* Bitcoin() { return Kind(CurrencyType::Exchange); }
    Resource* Ethereum() { return Kind(CurrencyType::Ethereum); }

    // One frame of 1/30 s with its physics steps.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) driver.Step(1.0f / 30.0f);
    }
    // Adding 0.5 rounds to the nearest whole frame instead of cutting down: 0.3 s gives 9 frames
    // even if the product comes out just under 9.
    void Seconds(float s) { Frames(static_cast<int>(s * 30.0f + 0.5f)); }
};
