/*
 * Steps the real game world one frame at a time for a script and turns its live state into JSON
 * sections of the scenario dump. Create decides whether a script gets this host, the constructor
 * sets up scene, driver and world in that order, and the section lambdas read the scene each time
 * a dump is collected. Those lambdas hold a plain pointer to the scene, so the destructor takes
 * the sections out by name before it frees anything. The joystick, player and game controller are
 * kept in Ref fields and searched for again only while the Ref is empty.
 */
#include "app/GameScenarioHost.h"
#include <fstream>
#include <map>
#include <string>
#include "app/GameRuntime.h"
#include "app/ScenarioDump.h"
#include "app/ServicesDump.h"
#include "bootstrap/GameController.h"
#include "core/Resource.h"
#include "events/CashRainController.h"
#include "events/EventsState.h"
#include "events/Extratrader.h"
#include "platform/Application.h"
#include "platform/Camera.h"
#include "platform/FrameDriver.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/input/FixedJoystick.h"
#include "platform/input/Input.h"
#include "persistence/SavableEntity.h"
#include "platform/tween/TweenEngine.h"
#include "player/JointStackColumn.h"
#include "player/MultiColumnJointStack.h"
#include "player/PlayerController.h"
#include "production/AutoConvertEventController.h"
#include "player/Skin.h"
#include "services/AnalyticsService.h"
#include "player/SkinManager.h"
#include "production/Farm.h"
#include "production/OfflineResourceGenerator.h"
#include "production/Storage.h"
#include "screens/PanelBase.h"
#include "services/AdsService.h"
#include "services/Umbrella.h"
#include "world/Building.h"
#include "world/Chunk.h"
#include "world/WorldState.h"
#include "workers/Slave.h"
#include "workers/SlaveHouse.h"
#include "platform/navigation/NavMeshAgent.h"

namespace {

// Each answer has its own case and there is no default, so a compiler that checks enum switches
// can point at a newly added answer. A value outside the four counts as a finished video.
VideoResult ToVideoResult(ScenarioAdAnswer a) {
    switch (a) {
        case ScenarioAdAnswer::Finished: return VideoResult::Finished;
        case ScenarioAdAnswer::Skipped: return VideoResult::Skipped;
        case ScenarioAdAnswer::Failed: return VideoResult::Failed;
        case ScenarioAdAnswer::NoConnection: return VideoResult::FailedNoInternet;
    }
    return VideoResult::Finished;
}

// A building's key in the dump: its room and name ("Room0/FarmBitcoin").
std::string BuildingKey(const Building& b) {
    // A building at the root of the scene has no room to name, so its key is just its own name.
    const Transform* parent = b.transform().parent();
    return parent ? parent->gameObject().name + "/" + b.gameObject().name : b.gameObject().name;
}

// Entries of the same kind are added up: Coin 3, Coin 2 and Gem 1 give {"Coin": 5, "Gem": 1}.
// Entries without a resource are left out. Starting from an explicit object makes an empty list
// come out as {} and not as null.
nlohmann::json KindCounts(const std::vector<ResourceCount>& held) {
    std::map<std::string, int> counts;
    for (const ResourceCount& c : held)
        if (c.resource) counts[c.resource->name] += c.count;
    nlohmann::json out = nlohmann::json::object();
    for (const auto& [name, count] : counts) out[name] = count;
    return out;
}

// A script whose header (the comment lines before its first command) says "# scene: test"
// plays in the plain test scene instead of the game.
bool AsksForTestScene(const std::string& scriptPath) {
    // A script that cannot be opened fails the first read, so the answer is false and the game
    // scene is chosen.
    std::ifstream in(scriptPath);
    std::string line;
    while (std::getline(in, line)) {
        // Scripts saved with Windows line ends keep a carriage return here, which would spoil the
        // exact comparison below.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // These three bytes are the UTF-8 byte order mark some editors put at the start of a file.
        // Left in place, the first line would not begin with '#' and the header would seem to end
        // there.
        if (line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
        if (line.empty()) continue;
        // The first line that is neither blank nor a comment ends the header, so the same words
        // further down in the script have no effect.
        if (line[0] != '#') return false;
        // The whole line has to match; "#scene: test" or a trailing space leaves the script in the
        // game.
        if (line == "# scene: test") return true;
    }
    return false;
}

}  // namespace

// Input and tweens are process-wide, so what an earlier scene left behind is cleared before the
// world is built. Done afterwards, the clearing would also remove whatever the new world had just
// started.
GameScenarioHost::GameScenarioHost() : _scene(std::make_unique<Scene>()) {
    Scene::SetCurrent(_scene.get());
    Input::Reset();
    TweenEngine::KillAll();
    _driver = std::make_unique<FrameDriver>(*_scene);
    GameRuntime::BuildScene(*_scene, *_driver);
}

// Every section that RegisterWorldSections adds needs its name in this list. One left behind would
// read a freed scene at the next dump.
GameScenarioHost::~GameScenarioHost() {
    for (const char* section :
         {"wallet", "world", "events", "looks", "bots", "ads", "analytics", "services", "screens"})
        ScenarioDump::RemoveSection(section);
    // A script may have quit the game itself; the quit is then not asked for a second time.
    if (!Application::isQuitRequested()) Application::Quit();
    TweenEngine::KillAll();
    // The scene goes before the driver here. GameSystems::OnDestroy takes its hooks out of the
    // driver while the scene is torn down, so the driver still has to exist.
    _scene.reset();
    _driver.reset();
    Scene::SetCurrent(nullptr);
}

// Null means this host is not the one for the script. Without an installed builder, BuildScene
// would quietly make a scene holding only the systems object, so that case is refused first.
std::unique_ptr<ScenarioHost> GameScenarioHost::Create(const HeadlessOptions& options) {
    if (!GameRuntime::HasWorldBuilder() || AsksForTestScene(options.scriptPath)) return nullptr;
    auto host = std::make_unique<GameScenarioHost>();
    // Constructing the host directly registers no sections; only hosts made here show the game's
    // state in the dump.
    host->RegisterDumpSections();
    return host;
}

// Input is closed after the step, so what the script fed in is still there for the frame that
// reads it.
void GameScenarioHost::StepFrame() {
    _driver->Step(FrameDelta());
    Input::EndFrame();
}

// Returns null until the world has a joystick, and a failed search is tried again at the next
// call.
FixedJoystick* GameScenarioHost::joystick() {
    if (!_joystick) _joystick = _scene->FindObjectOfType<FixedJoystick>(true);
    return _joystick.Get();
}

// The Ref holds the player's game object and not its controller, since only the transform is
// needed. With no player in the scene the result is empty, which callers can tell apart from a
// player standing at the origin.
std::optional<glm::vec3> GameScenarioHost::PlayerPosition() {
    if (!_player)
        if (PlayerController* p = _scene->FindObjectOfType<PlayerController>(true)) _player = &p->gameObject();
    if (GameObject* p = _player.Get()) return p->transform().position();
    return std::nullopt;
}

// A scene without a main camera gives a heading of 0.
float GameScenarioHost::CameraHeading() {
    const Camera* cam = Camera::main();
    return cam ? cam->transform().eulerAngles().y : 0.0f;
}

void GameScenarioHost::SetNextAdAnswer(ScenarioAdAnswer answer) {
    Umbrella::Ads().QueueNextRewardAnswer(ToVideoResult(answer));
}

GameController* GameScenarioHost::game() {
    if (!_game) _game = _scene->FindObjectOfType<GameController>(true);
    return _game.Get();
}

void GameScenarioHost::RegisterDumpSections() { RegisterWorldSections(*_scene); }

// The lambdas outlive this call, so whoever passes a scene must remove the sections before that
// scene is freed. Wallet, events and world return an empty object when the player or game
// controller they need is missing, so a script finds absent keys and not invented zeros.
void GameScenarioHost::RegisterWorldSections(Scene& scene) {
    Scene* sc = &scene;
    // Looked up once: a dump is collected at every expect of a script.
    auto found = std::make_shared<Ref<GameController>>();
    // The events, looks and world sections each copy this lambda. The shared pointer lets the
    // copies use one Ref, so a controller found by one section is found for all three.
    auto game = [sc, found]() {
        if (!*found) *found = sc->FindObjectOfType<GameController>(true);
        return found->Get();
    };
    ScenarioDump::AddSection("ads", [] { return ServicesDump::Ads(); });
    ScenarioDump::AddSection("analytics", [] { return ServicesDump::Analytics(); });
    ScenarioDump::AddSection("services", [sc] { return ServicesDump::Services(*sc); });
    ScenarioDump::AddSection("screens", [sc] { return ServicesDump::Screens(*sc); });
    ScenarioDump::AddSection("wallet", [sc] {
        nlohmann::json out = nlohmann::json::object();
        PlayerController* p = sc->FindObjectOfType<PlayerController>(true);
        if (!p) return out;
        // Resource names sit on the same level as the fixed keys below. A fixed key is written
        // later, so it would replace a resource of the same name.
        for (const ResourceCount& c : p->ResourceCounts())
            if (c.resource) out[c.resource->name] = c.count;
        out["collected"] = p->TotalCollectedMoneyCount;
        out["inStorage"] = p->IsTakingFromStorage();
        const glm::vec3 at = p->transform().position();
        out["position"] = {at.x, at.y, at.z};
        out["moving"] = p->IsMove();
        // The carried stack: per column, its kinds, how many it counts and how many are drawn.
        nlohmann::json columns = nlohmann::json::array();
        if (const MultiColumnJointStack* stack = p->stackModule.Get())
            for (const JointStackColumn* column : stack->Columns) {
                // Missing columns are skipped and leave no gap: columns A, null, B come out as
                // entries 0 and 1.
                if (!column) continue;
                nlohmann::json kinds = nlohmann::json::array();
                for (const Resource* kind : column->TargetResources())
                    if (kind) kinds.push_back(kind->name);
                columns.push_back(
                    {{"kinds", kinds}, {"items", column->ItemsCount()}, {"visible", column->VisibleItemsCount()}});
            }
        out["stack"] = columns;
        return out;
    });
    ScenarioDump::AddSection("events", [game] {
        GameController* g = game();
        if (!g) return nlohmann::json::object();
        nlohmann::json out = EventsState::Describe(g->cashRainController.Get(), g->AutoConvertController.Get(),
                                                   g->playerController.Get());
        // Adds to the object made by Describe, so it has to come second. The trader key below
        // appears only when the world has a trader.
        EventsState::DescribeBonuses(out, g->SupercoinsSpawner.Get(), g->FarmBoostController.Get(),
                                     g->ElectricityEventController.Get(), g->chunks);
        if (const Extratrader* trader = g->extratrader.Get()) out["trader"] = EventsState::DescribeTrader(*trader);
        return out;
    });
    // The chosen look, each look's walk on the selection, and every room's look levels.
    ScenarioDump::AddSection("looks", [sc, game] {
        nlohmann::json out = nlohmann::json::object();
        PlayerController* p = sc->FindObjectOfType<PlayerController>(true);
        // "saved" comes from the player's save data, while skinNumber and colorNumber below come
        // from the live skin manager, so a script can compare the two.
        if (p && p->Data) {
            const SkinSettings& saved = p->Data->skinSettings;
            out["saved"] = {{"skinNumber", saved.skinNumber},
                            {"skinStage", saved.skinStage},
                            {"colorNumber", saved.colorNumber}};
        }
        if (const SkinManager* m = p ? p->skinManager.Get() : nullptr) {
            out["skinNumber"] = m->SkinNumber();
            out["colorNumber"] = m->ColorNumber();
            nlohmann::json looks = nlohmann::json::array();
            for (int i = 0; i < m->SkinsCount(); ++i) {
                const Skin* s = m->SkinAt(i);
                if (!s) continue;
                looks.push_back(
                    {{"active", s->gameObject().activeSelf()}, {"selected", s->IsSelected}, {"moving", s->IsMove()}});
            }
            out["skins"] = looks;
        }
        nlohmann::json rooms = nlohmann::json::object();
        if (GameController* g = game())
            for (const Chunk* c : g->chunks) {
                if (!c) continue;
                const auto& v = c->visualModule;
                // A missing part is reported as level -1, so every listed room has all three keys.
                auto level = [](const IUpgradable* u) { return u ? u->CurrentLevel() : -1; };
                rooms[c->gameObject().name] = {{"floor", level(v.floorVisualModule.Get())},
                                               {"walls", level(v.wallsVisualModule.Get())},
                                               {"props", level(v.propsVisualModule.Get())}};
            }
        out["rooms"] = rooms;
        // Each cosmetic report sent so far, by its female flag.
        nlohmann::json reports = nlohmann::json::array();
        // The flag is read from entry 0 of the event's bool parameters. A report without it is
        // listed as false, which keeps one entry for each report.
        for (const AnalyticsService::SentEvent& sent : Umbrella::Analytics().Recent())
            if (const GenericEvent& e = sent.event; e.EventName() == "cosmetic_choice")
                reports.push_back(e.BoolParams().count(0) ? e.BoolParams().at(0) : false);
        out["cosmeticChoices"] = reports;
        return out;
    });
    ScenarioDump::AddSection("world", [sc, game] {
        nlohmann::json out = nlohmann::json::object();
        GameController* g = game();
        if (!g) return out;
        out["currentPriority"] = g->CurrentBuildingPriority();
        out["rooms"] = WorldState::Rooms(g->chunks);
        nlohmann::json buildings = nlohmann::json::object();
        for (const Building* b : g->allBuildings) {
            if (!b) continue;
            // A building without a SavableEntity is listed with id 0.
            const SavableEntity* entity = b->gameObject().GetComponent<SavableEntity>();
            nlohmann::json j = {{"name", b->gameObject().name}, {"id", entity ? entity->UniqueID() : 0},
                                {"priority", b->Priority()},    {"level", b->CurrentLevel()},
                                {"price", b->CurrentPrice()},   {"open", b->IsOpen()},
                                {"bought", b->IsActive()}};
            // Only farms have a storage and an offline generator to report; for other buildings
            // these keys are absent.
            if (const auto* farm = dynamic_cast<const Farm*>(b)) {
                if (const Storage* s = farm->_storage) {
                    // Every unit held, the counted ones past the items on show included.
                    j["storage"] = {{"capacity", s->StorageCapacity()},
                                    {"count", s->StoredCount()},
                                    {"items", KindCounts(s->ResourceCounts())}};
                }
                if (const OfflineResourceGenerator* off = farm->offlineResourceGenerator)
                    j["offlineGenerated"] = off->LastGeneratedCount();
            }
            // Assigned by key, so building names have to be unique within a room for each to keep
            // its own entry.
            buildings[BuildingKey(*b)] = j;
        }
        out["buildings"] = buildings;
        out["storages"] = WorldState::Storages(*sc);
        return out;
    });
    // The workers, keyed by house and name ("Room0/WorkerHouse/Worker1"), hired or not.
    ScenarioDump::AddSection("bots", [sc] {
        nlohmann::json out = nlohmann::json::object();
        for (const SlaveHouse* house : sc->FindObjectsOfType<SlaveHouse>(true)) {
            if (!house) continue;
            const Storage* storage = house->SlaveStorage();
            for (const Slave* s : house->slaves) {
                if (!s) continue;
                const glm::vec3 at = s->transform().position();
                nlohmann::json carried = nlohmann::json::object();
                // The sum over all kinds, to be held against "limit": Coin 3 and Gem 2 give a
                // carriedTotal of 5.
                int total = 0;
                for (const ResourceCount& c : s->CarriedResources())
                    if (c.resource) {
                        carried[c.resource->name] = c.count;
                        total += c.count;
                    }
                // A worker may have no behaviour or no agent yet. It is then listed as "idle",
                // with zero deliveries, give-ups or speed, so its entry has the same keys as any
                // other.
                const SlaveBehaviorInstruction* b = s->slaveBehaviorInstruction.get();
                const NavMeshAgent* agent = s->moveModule.navMeshAgent.Get();
                // With no navigation mesh in the scene, onMesh is false for every worker.
                NavMesh* nav = NavMesh::Of(*sc);
                // Standing on walkable ground (hidden, unhired workers stand at their resting spot).
                const bool onMesh = nav && nav->SamplePosition(at, 0.2f, nullptr);
                out[BuildingKey(*house) + "/" + s->gameObject().name] = {{"level", s->CurrentLevel()},
                                                                         {"hired", s->IsHired()},
                                                                         {"available", s->AvaibleToBuy},
                                                                         {"price", s->CurrentPrice()},
                                                                         {"position", {at.x, at.y, at.z}},
                                                                         {"state",
                                                                          b ? SlaveBehaviorStateName(b->State())
                                                                            : "idle"},
                                                                         {"carried", carried},
                                                                         {"carriedTotal", total},
                                                                         {"limit", s->MaxCountResources()},
                                                                         {"speed", agent ? agent->speed : 0.0f},
                                                                         {"delivered", b ? b->Delivered() : 0},
                                                                         {"giveUps", b ? b->GiveUps() : 0},
                                                                         {"onMesh", onMesh}};
            }
            // The house's own storage shares the map with its workers, under the house key plus
            // "/storage". A house without one gets no such entry.
            if (storage)
                out[BuildingKey(*house) + "/storage"] = {{"capacity", storage->StorageCapacity()},
                                                         {"count", storage->StoredCount()},
                                                         {"items", KindCounts(storage->ResourceCounts())}};
        }
        return out;
    });
}
