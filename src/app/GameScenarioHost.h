// The real game under a scenario script: the default world stepped frame by frame, with its state in the dump.
#pragma once
#include <memory>
#include "app/HeadlessRunner.h"
#include "app/ScenarioHost.h"
#include "platform/Ref.h"

class FrameDriver;
class GameController;
class GameObject;
class Scene;

class GameScenarioHost : public ScenarioHost {
public:
    // Builds the world the game runtime's builder makes (the default world) into a new scene.
    GameScenarioHost();
    // The game hears the quit (and saves) while the scene is still whole.
    ~GameScenarioHost() override;

    static std::unique_ptr<ScenarioHost> Create(const HeadlessOptions& options);

    Scene& scene() override { return *_scene; }
    void StepFrame() override;
    FixedJoystick* joystick() override;
    std::optional<glm::vec3> PlayerPosition() override;
    float CameraHeading() override;
    void SetNextAdAnswer(ScenarioAdAnswer answer) override;
    // The script's idle time already moves the clock the game reads (saves are stamped with it
    // and the next start measures offline production by it); nothing runs meanwhile.
    void AdvanceIdleTime(float) override {}

    // Wallet, buildings, rooms and storages of the world.
    void RegisterDumpSections();
    // The same sections on any scene with the game world (the window's too).
    static void RegisterWorldSections(Scene& scene);
    FrameDriver& driver() { return *_driver; }
    GameController* game();

private:
    std::unique_ptr<Scene> _scene;
    std::unique_ptr<FrameDriver> _driver;
    Ref<FixedJoystick> _joystick;
    Ref<GameObject> _player;
    Ref<GameController> _game;
};
