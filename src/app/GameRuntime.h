// The systems every game scene runs on (physics, tween hooks, settings), shared by the window and headless runs.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include "platform/Component.h"
#include "platform/FrameDriver.h"

class NavMesh;
class PhysicsWorld;
class Scene;

struct GameRuntimeOptions {
    std::string dataDir;
    std::string settingsUrl;
    std::optional<int> seed;
    // Local settings document; empty = the one shipped with the game.
    std::string localSettingsPath;
};

// Lives on the scene's first root object so the physics world exists before any collider wakes.
class GameSystems : public Component {
public:
    GameSystems(FrameDriver& driver);
    ~GameSystems() override;
    void OnDestroy() override;

    PhysicsWorld& physics() const { return *_physics; }
    NavMesh& navigation() const { return *_navigation; }

private:
    friend class GameRuntime;
    FrameDriver* _driver;
    std::unique_ptr<PhysicsWorld> _physics;
    std::unique_ptr<NavMesh> _navigation;
    std::vector<FrameDriver::HookId> _hooks;
};

class GameRuntime {
public:
    // Data folder, seed and settings are process-wide: set once before the first scene is built.
    // False, with nothing else set up, when the data folder cannot be created or written
    // (already reported): the game could keep nothing, so it should not start.
    static bool Configure(const GameRuntimeOptions& options);
    // Adds the systems object to a fresh scene and builds the game world into it.
    static GameSystems* BuildScene(Scene& scene, FrameDriver& driver);
    // The world builder; the content module installs the default world.
    using WorldBuilder = std::function<void(Scene&)>;
    static void SetWorldBuilder(WorldBuilder builder);
    static bool HasWorldBuilder();
    // Warnings met while loading the settings (also logged).
    static const std::vector<std::string>& SettingsWarnings();
};
