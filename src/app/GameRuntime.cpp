#include "app/GameRuntime.h"
#include <filesystem>
#include <fmt/format.h>
#include "app/SettingsTool.h"
#include "platform/DataFolder.h"
#include "platform/GameObject.h"
#include "platform/Debug.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Ref.h"
#include "platform/Scene.h"
#include "platform/navigation/NavMesh.h"
#include "platform/audio/AudioEngine.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/tween/TweenEngine.h"
#include "upgrades/ProjectGameSettings.h"

namespace {
GameRuntime::WorldBuilder g_worldBuilder;
std::vector<std::string> g_settingsWarnings;
// Physics before fixed-step tweens: a tween that follows a body sees this step's pose.
constexpr int kPhysicsOrder = 0;
constexpr int kFixedTweenOrder = 10;
constexpr int kFrameTweenOrder = 10;
// The crowd walks before frame tweens, so a tween that follows a walker sees where it is now.
constexpr int kNavigationOrder = 5;
// After everything that may start a sound this frame.
constexpr int kAudioOrder = 100;
}  // namespace

GameSystems::GameSystems(FrameDriver& driver) : _driver(&driver) {}

GameSystems::~GameSystems() = default;

void GameSystems::OnDestroy() {
    // The driver may already be gone when the whole scene is torn down; the hooks check our
    // liveness themselves, so leaving them in a dying driver is harmless.
    if (FrameDriver::Current() == _driver)
        for (auto id : _hooks) _driver->RemoveHook(id);
    _hooks.clear();
}

GameSystems* GameRuntime::BuildScene(Scene& scene, FrameDriver& driver) {
    GameObject* root = scene.CreateGameObject("GameSystems");
    auto* systems = root->AddComponent<GameSystems>(driver);
    systems->_physics = std::make_unique<PhysicsWorld>(scene);
    PhysicsWorld* world = systems->_physics.get();
    systems->_navigation = std::make_unique<NavMesh>(scene);
    NavMesh* navigation = systems->_navigation.get();
    Ref<GameSystems> alive = systems;
    systems->_hooks.push_back(driver.AddFixedHook(
        [world, alive](float dt) {
            if (alive) world->Step(dt);
        },
        kPhysicsOrder));
    systems->_hooks.push_back(driver.AddFixedHook([](float dt) { TweenEngine::UpdateFixed(dt); }, kFixedTweenOrder));
    systems->_hooks.push_back(driver.AddFrameHook(
        [navigation, alive](float dt, float) {
            if (alive) navigation->Update(dt);
        },
        kNavigationOrder));
    systems->_hooks.push_back(
        driver.AddFrameHook([](float dt, float unscaled) { TweenEngine::UpdateFrame(dt, unscaled); },
                            kFrameTweenOrder));
    // Without a device pulling the mix (headless runs), each frame mixes its own length of time.
    systems->_hooks.push_back(
        driver.AddFrameHook([](float, float unscaled) { AudioEngine::AdvanceGameTime(unscaled); }, kAudioOrder));
    if (g_worldBuilder) g_worldBuilder(scene);
    return systems;
}

bool GameRuntime::Configure(const GameRuntimeOptions& options) {
    if (!options.dataDir.empty()) DataFolder::SetOverride(options.dataDir);
    // The folder reports its own problem; without it nothing the player earns could be kept.
    if (!DataFolder::Ensure() || !DataFolder::IsWritable()) return false;
    Log::OpenFileInDataFolder();
    if (options.seed) Random::InitState(*options.seed);
    const std::string local = options.localSettingsPath.empty() ? FindLocalSettingsPath() : options.localSettingsPath;
    // The loader writes each of its warnings itself.
    const GameSettingsLoadReport report =
        ProjectServerInterface::LoadGameSettings(local, options.settingsUrl, DataFolder::Path().string());
    g_settingsWarnings = report.warnings;
    const std::string over = report.remoteSource == "remote"  ? "the remote document from " + report.url
                             : report.remoteSource == "cache" ? "the cached remote document"
                                                              : "nothing";
    Log::Notice(LogLevel::Info,
                fmt::format("Settings: local {}, over it: {}", local.empty() ? "(built-in values)" : local, over));
    return true;
}

void GameRuntime::SetWorldBuilder(WorldBuilder builder) { g_worldBuilder = std::move(builder); }
bool GameRuntime::HasWorldBuilder() { return static_cast<bool>(g_worldBuilder); }
const std::vector<std::string>& GameRuntime::SettingsWarnings() { return g_settingsWarnings; }
