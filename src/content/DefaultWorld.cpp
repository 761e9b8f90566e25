#include "content/DefaultWorld.h"
#include <string>
#include "content/BankSite.h"
#include "content/BonusEvents.h"
#include "events/ElectricityShutDownController.h"
#include "production/BoostsController.h"
#include "production/SupercoinsGeneratorsController.h"
#include "content/CanvasScreens.h"
#include "content/DoorSite.h"
#include "content/EventSites.h"
#include "content/FarmSite.h"
#include "content/LookScreens.h"
#include "content/PlayerTemplates.h"
#include "content/RoomBuilder.h"
#include "content/RoomTitle.h"
#include "content/SpotSite.h"
#include "content/Surroundings.h"
#include "content/TraderSite.h"
#include "content/WelcomeBack.h"
#include "content/WorldAudio.h"
#include "content/WorldLayout.h"
#include "content/WorldParts.h"
#include "content/WorldResources.h"
#include "events/CashRainController.h"
#include "events/Extratrader.h"
#include "production/AutoConvertEventController.h"
#include "bootstrap/GameController.h"
#include "persistence/SavableEntity.h"
#include "persistence/SavingManager.h"
#include "platform/Camera.h"
#include "platform/CameraBrain.h"
#include "platform/GameObject.h"
#include "platform/Light.h"
#include "platform/Scene.h"
#include "platform/VirtualCamera.h"
#include "platform/input/FixedJoystick.h"
#include "platform/navigation/NavMeshDebugView.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/ui/Canvas.h"
#include "player/MultiColumnJointStack.h"
#include "player/PlayerController.h"
#include "screens/CanvasController.h"
#include "screens/DisableObjectByHand.h"
#include "screens/MakeScreenshots.h"
#include "screens/NoticeBanner.h"
#include "screens/RewardPanel.h"
#include "screens/ScreenMessageController.h"
#include "screens/WelcomeBackPanel.h"
#include "services/Analytics.h"
#include "services/ConnectionUpdate.h"
#include "world/Chunk.h"

void BuildDefaultWorld(Scene& scene) {
    PhysicsWorld::IgnoreLayerCollision(WorldLayout::kStoredItemLayer, WorldLayout::kStoredItemLayer);
    GameObject* worldGo = scene.CreateGameObject("World");
    auto* resources = worldGo->AddComponent<WorldResources>();
    WorldParts w{scene, resources, {}, {}};

    GameObject* outside = BuildSurroundings(scene);

    GameObject* sun = scene.CreateGameObject("Directional Light");
    sun->transform().SetEulerAngles({50, -35, 0});
    sun->AddComponent<Light>();

    // F4 shows the workers' walkable mesh.
    scene.CreateGameObject("NavMeshDebugView")->AddComponent<NavMeshDebugView>();

    GameObject* savingGo = scene.CreateGameObject("SavingManager");
    auto* saving = savingGo->AddComponent<SavingManager>();

    // Canvas: the money bar at the top, the joystick at the bottom centre.
    GameObject* canvasGo = scene.CreateGameObject("Canvas");
    canvasGo->AddComponent<Canvas>();
    GameObject* joyGo = scene.CreateGameObject("Joystick", &canvasGo->transform());
    auto* joystick = joyGo->AddComponent<FixedJoystick>();
    auto* canvasController = canvasGo->AddComponent<CanvasController>();
    canvasController->joystick = joystick;
    // An unreadable save was set aside at load: tell the player once, briefly.
    NoticeBanner* notice = NoticeBanner::Build(scene, &canvasGo->transform());
    Ref<SavingManager> savingRef = saving;
    // The technical reason is in the log; the player gets the short version.
    notice->source = [savingRef] {
        if (!savingRef || savingRef->LoadNotice().empty()) return std::string();
        return std::string("Your saved game could not be read. It was kept aside and a new game started.");
    };
    notice->clearSource = [savingRef] {
        if (savingRef) savingRef->ClearLoadNotice();
    };

    // The panels first: buildings are given theirs as they are built.
    const CanvasScreens screens =
        BuildCanvasScreens(scene, &canvasGo->transform(), *canvasController, resources->Kind(0));
    w.doorOffer = screens.door;

    // Rooms and their buildings.
    const auto& rooms = WorldLayout::Rooms();
    for (std::size_t i = 0; i < rooms.size(); ++i) BuildRoom(w, rooms[i], i == 0, true);
    // Off every way to a pad, in front of the first farm.
    BuildBreakableCrate(scene, &w.rooms[0]->transform(), {-3.4f, 0, -6.6f});
    for (const SiteLayout& site : WorldLayout::Sites()) {
        // A door belongs to the room it unlocks, so the room is unlocked when the door is bought.
        const int owner = site.kind == SiteKind::Door ? site.room + 1 : site.room;
        Chunk* room = w.rooms[static_cast<std::size_t>(owner)];
        switch (site.kind) {
            case SiteKind::Farm: BuildFarmSite(w, site, room); break;
            case SiteKind::Bank: BuildBankSite(w, site, room); break;
            case SiteKind::Door: BuildDoorSite(w, site, room); break;
            case SiteKind::WorkerHouse:
            case SiteKind::PersonalUpgrade: BuildSpotSite(w, site, room); break;
        }
    }

    // The player, its follow camera and its money display on the canvas.
    PlayerBuildOptions playerOptions;
    playerOptions.table = resources->table();
    playerOptions.canvas = &canvasGo->transform();
    playerOptions.playerId = WorldLayout::kPlayerRecordId;
    playerOptions.stackId = WorldLayout::kPlayerStackRecordId;
    playerOptions.moveId = WorldLayout::kPlayerMoveRecordId;
    playerOptions.withLooks = true;
    PlayerController* player = PlayerTemplates::Build(scene, playerOptions);
    player->transform().SetPosition(rooms[0].playerStart);
    LookScreens::Build(scene, canvasGo->transform(), *canvasController, *player, w.rooms);
    RoomTitle::Build(scene, &canvasGo->transform(), player);
    FinishCanvasScreens(screens, player);
    // Watched like the upgrade screens: the character stands while the player reads it.
    canvasController->WatchPanel(screens.welcomeBack);
    auto* welcome = canvasGo->AddComponent<WelcomeBack>();
    welcome->panel = screens.welcomeBack;
    welcome->saving = saving;
    for (Chunk* room : w.rooms) welcome->farms.insert(welcome->farms.end(), room->farms.begin(), room->farms.end());
    BuildOverlay(scene);
    GameObject* servicesGo = scene.CreateGameObject("Services");
    servicesGo->AddComponent<ConnectionUpdate>();
    servicesGo->AddComponent<Ostrel::Analytic::Analytics>();
    SavableEntity* playerEntity = Entity(*player, WorldLayout::kPlayerEntityId);
    if (MultiColumnJointStack* stack = player->stackModule.Get())
        playerEntity->ChildEntities.push_back(Entity(*stack, WorldLayout::kPlayerStackEntityId));

    GameObject* camGo = scene.CreateGameObject("Main Camera");
    camGo->tag = "MainCamera";
    camGo->AddComponent<Camera>();
    camGo->AddComponent<CameraBrain>();
    // Higher and further back than the rig's own framing: the whole room reads as a diorama.
    if (VirtualCamera* vc = PlayerTemplates::BuildFollowCamera(scene, player->transform())) {
        vc->transform().SetLocalPosition({0, 15.5f, -10.5f});
        vc->transform().SetLocalEulerAngles({54, 0, 0});
    }

    // Development aids: the screenshot key on the camera, the debug overlay behind its key, and
    // a key that hides the scenery around the rooms.
    camGo->AddComponent<MakeScreenshots>();
    GameObject* debugGo = scene.CreateGameObject("DebugOverlay");
    debugGo->SetActive(false);
    auto* overlay = debugGo->AddComponent<ScreenMessageController>();
    overlay->showGUI = false;
    debugGo->AddComponent<DisableObjectByHand>()->targetObject = outside;
    debugGo->SetActive(true);

    // The save order: player, rooms, then the buildings in layout order.
    saving->SavableEntities.push_back(playerEntity);
    for (const Ref<SavableEntity>& e : w.entities) saving->SavableEntities.push_back(e);

    // The timed events.
    CashRainController* cashRain =
        EventSites::BuildCashRain(w, &canvasGo->transform(), canvasController, rooms[0].playerStart);
    AutoConvertEventController* autoConvert = EventSites::BuildAutoConvert(w, &canvasGo->transform(), canvasController);
    const BonusEvents bonuses = BonusEventSites::Build(w, &canvasGo->transform(), *canvasController, *saving);
    Extratrader* trader = TraderSite::Build(w, &canvasGo->transform(), canvasController);

    // Sound, music, haptics and the settings window; their saved switches come after the buildings.
    BuildWorldAudio(scene, canvasGo->transform(), *canvasController, *saving, player);

    // The controller joins last: its creation runs start-up phase 1 over the scene data above.
    GameObject* gameGo = scene.CreateGameObject("GameController");
    gameGo->SetActive(false);
    auto* game = gameGo->AddComponent<GameController>();
    game->chunks = w.rooms;
    game->canvasController = canvasController;
    game->playerController = player;
    game->cashRainController = cashRain;
    game->AutoConvertController = autoConvert;
    game->SupercoinsSpawner = bonuses.superCoins;
    game->FarmBoostController = bonuses.boosts;
    game->ElectricityEventController = bonuses.powerCut;
    game->extratrader = trader;
    gameGo->SetActive(true);
}
