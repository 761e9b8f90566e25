/*
 * Connects rooms, player, screens and timed events, then lets purchases drive the game. Awake
 * starts a routine whose first phase collects and sorts the buildings and whose second, a frame
 * later, initialises player and rooms, subscribes handlers and only then loads the save, so that
 * loaded purchases travel the same path as new ones. A purchase leads to OpenBuildings, which
 * unlocks tiers by priority from the shared allBuildings list. The player's notices lead to
 * FirstPlay, SetPlayerData and StartGame. Missing controllers are mostly tolerated: their step is
 * skipped.
 */
#include "bootstrap/GameController.h"
#include <algorithm>
#include "bootstrap/SaveRecords.h"
#include "events/CashRainController.h"
#include "events/ElectricityShutDownController.h"
#include "events/Extratrader.h"
#include "events/ExtratraderScreen.h"
#include "events/GameEventsInstruction.h"
#include "persistence/SavingManager.h"
#include "player/DecorationWindow.h"
#include "player/PlayerController.h"
#include "production/AutoConvertEventController.h"
#include "production/BoostsController.h"
#include "production/SupercoinsGeneratorsController.h"
#include "screens/RewardPanel.h"
#include "player/SelectGenderScreen.h"
#include "platform/Debug.h"
#include "platform/RoutineWaits.h"
#include "platform/tween/TweenEngine.h"
#include "screens/CanvasController.h"
#include "screens/PanelBase.h"
#include "services/AdController.h"
#include "world/Bank.h"
#include "world/Building.h"
#include "world/Chunk.h"
#include "production/Farm.h"
#include "workers/SlaveHouse.h"

// Constructor and destructor are defined here because the unique_ptr member needs the full
// GameEventsInstruction type, which the header only declares.
GameController::GameController() = default;
GameController::~GameController() = default;

void GameController::Awake() {
    Debug::LogError("GameController awake");
    TweenEngine::SetCapacity(50000, 4000);
    StartRoutine(AwakeCorroutine());
}

// The whole start-up order, in one place. Steps of subsystems that are not part of the
// game yet (screens, cash rain, the player, trader, boosts, special coins, event wiring)
// join at their place in this order when they land.
Routine GameController::AwakeCorroutine() {
    // Both raw pointers serve the first phase only. They are read from their Refs again after the
    // co_await, since either object may have gone or been assigned during the frame between.
    PlayerController* player = playerController.Get();
    CanvasController* canvas = canvasController.Get();

    // Phase 1, the frame of creation.
    InitScreens();
    if (CashRainController* rain = cashRainController.Get()) rain->Init(player, canvas);
    // Starts below the tiers, so the first OpenBuildings call passes its guard even for priority
    // 0.
    _currentBuildingPriority = -1;
    allBuildings.clear();
    for (Chunk* chunk : chunks) {
        if (!chunk) continue;
        chunk->InitBuildings(player);
        // A building listed by more than one room is kept once, at the place where it was first
        // found. InitBuildings comes before this because the room's list is read right after it.
        for (Building* b : chunk->AllBuildings())
            if (std::find(allBuildings.begin(), allBuildings.end(), b) == allBuildings.end()) allBuildings.push_back(b);
        chunk->OnBuyBuilding.Subscribe([this] { OpenBuildings(); });
        chunk->OnBuyBuilding.Subscribe([this] { PlayTextAnimation(); });
    }
    // OpenBuildings takes the first unbought entry as the lowest tier, which holds only in
    // ascending order. Buildings of equal priority stay in room order.
    std::stable_sort(allBuildings.begin(), allBuildings.end(),
                     [](const Building* a, const Building* b) { return a->Priority() < b->Priority(); });
    InitBanks(allBuildings);

    // The other objects' creation and first-frame steps run between the two phases.
    co_await NextFrame();

    // Phase 2.
    player = playerController.Get();
    canvas = canvasController.Get();
    if (player) {
        player->Init(canvas ? canvas->Joystick() : nullptr, chunks);
        // The player's handlers are attached before LoadData further down, so notices raised
        // during the load find them in place.
        player->OnStartedSelectSkin.Subscribe([this] { FirstPlay(); });
        player->OnStartGame.Subscribe([this](bool isFirstPlay) { StartGame(isFirstPlay); });
        if (auto* select = canvas ? dynamic_cast<SelectGenderScreen*>(canvas->SelectGenderScreen()) : nullptr) {
            // Handlers that reach another object capture a Ref and test it when called, so an
            // event arriving after that object's destruction does nothing.
            Ref<SelectGenderScreen> screen(select);
            player->OnFirstSelectSkin.Subscribe([screen] {
                if (SelectGenderScreen* s = screen.Get()) s->EnableSelectButton();
            });
        }
        // The record passed along is ignored; SetPlayerData reads it from the player itself.
        player->OnDataLoad.Subscribe([this](PlayerData&) { SetPlayerData(); });
        if (canvas) {
            Ref<PlayerController> p(player);
            canvas->OnShowAnyScreen.Subscribe([p] {
                if (p) p->EmptyInstantly();
            });
        }
    }
    // An empty slot is skipped but still counts, so the rooms after it keep their numbers.
    for (std::size_t i = 0; i < chunks.size(); ++i)
        if (chunks[i]) chunks[i]->Init(canvas, player, static_cast<int>(i), chunks, isLockedSleves);
    // Has to precede the load: its OnBuy subscriptions are what start the trader for a worker
    // house that was already bought.
    InitExtratrader();
    // Opens the first tier even when there is no save to load; purchases from the save then open
    // further ones.
    OpenBuildings();
    // Bought state arrives with the save below, so on a normal start this finds nothing.
    if (std::any_of(allBuildings.begin(), allBuildings.end(), [](const Building* b) { return b->IsActive(); }))
        if (Animation* anim = textAnimation.Get()) anim->gameObject().SetActive(false);
    // The power cut's record needs the rooms and its panel, so it is set up before the load.
    if (ElectricityShutDownController* powerCut = ElectricityEventController.Get()) {
        Ref<PlayerController> p(player);
        powerCut->Init(chunks, canvas ? dynamic_cast<RewardPanel*>(canvas->ElectricityProblemScreen()) : nullptr, [p] {
            if (p) p->StopMove();
        });
    }
    // Applying saved levels raises OnBuy of bought buildings, which reaches OpenBuildings.
    if (SavingManager* saving = SavingManager::Instance()) {
        // Registered first so that the records are known when LoadData runs.
        RegisterSaveRecords();
        saving->LoadData();
    }
    if (BoostsController* boosts = FarmBoostController.Get()) boosts->StartActivatingBoost(chunks);
    if (SupercoinsGeneratorsController* coins = SupercoinsSpawner.Get()) coins->Init();
    if (BoostsController* boosts = FarmBoostController.Get()) boosts->Init();
    // The player's guide arrow points at the trader when it arrives, until its screen was seen once.
    if (Extratrader* trader = extratrader.Get())
        if (player) {
            Ref<PlayerController> p(player);
            Ref<Extratrader> t(trader);
            trader->OnAppear.Subscribe([p, t] {
                if (p && t) p->EnableArrow(&t->transform(), t->OnStartReward);
            });
        }
    using Gate = GameEventsInstruction::Gate;
    // A gate bundles a controller with the addresses of its flag and, for the trader and the power
    // cut, its stop event. Those addresses point into the components, so they are valid only as
    // long as the component lives. An absent controller gives an empty gate.
    Extratrader* trader = extratrader.Get();
    ElectricityShutDownController* powerCut = ElectricityEventController.Get();
    SupercoinsGeneratorsController* coins = SupercoinsSpawner.Get();
    BoostsController* boosts = FarmBoostController.Get();
    // Kept in a member because the object has to outlive this routine, which ends shortly after.
    _eventsInstruction = std::make_unique<GameEventsInstruction>(
        canvasController.Get(), cashRainController.Get(),
        trader ? Gate{trader, &trader->activatePerformer, &trader->OnStopReward} : Gate{},
        powerCut ? Gate{powerCut, &powerCut->activatePerformer, &powerCut->OnStopReward} : Gate{},
        AutoConvertController.Get(), allBuildings, coins ? Gate{coins, &coins->generatePerformer, nullptr} : Gate{},
        boosts ? Gate{boosts, &boosts->boostPerformer, nullptr} : Gate{}, playerController.Get());
    _eventsInstruction->CreateConections();
    AdController::ShowBannerAd();
}

// Needs both the canvas and the player, otherwise nothing is wired. Each cast yields null for a
// missing screen or one of another type, and that screen's block is then skipped.
void GameController::InitScreens() {
    CanvasController* canvas = canvasController.Get();
    if (!canvas || !playerController) return;
    Ref<PlayerController> p = playerController;
    if (auto* select = dynamic_cast<SelectGenderScreen*>(canvas->SelectGenderScreen())) {
        select->OnSelectClick.Subscribe([p] {
            if (p) p->StopStartedSelectSkin();
        });
        select->OnLeftClick.Subscribe([p] {
            if (p) p->PrevColor();
        });
        select->OnRightClick.Subscribe([p] {
            if (p) p->NextColor();
        });
    }
    if (auto* window = dynamic_cast<DecorationWindow*>(canvas->DecorationWindow())) {
        window->OnOpenSelectVisualPage.Subscribe([p] {
            if (p) p->StartSelectMesh();
        });
        window->OnCloseSelectVisualPage.Subscribe([p] {
            if (p) p->StopSelectSkin();
        });
        window->OnSelectGender.Subscribe([p](int n) {
            if (p) p->SelectSkin(n);
        });
        window->OnSelectColor.Subscribe([p](int n) {
            if (p) p->SelectColor(n);
        });
        // An index past the last room gives an empty Ref, so with a single room the second
        // environment page still gets its handlers, and they do nothing.
        auto room = [this](std::size_t i) { return i < chunks.size() ? Ref<Chunk>(chunks[i]) : Ref<Chunk>(); };
        // Index 0 pairs room 0 with the first environment page's events, index 1 pairs room 1 with
        // the second's.
        for (std::size_t i : {std::size_t{0}, std::size_t{1}}) {
            Ref<Chunk> c = room(i);
            (i == 0 ? window->OnOpenEnvironmentPage : window->OnOpenEnvironment2Page).Subscribe([c] {
                if (c) c->StartUpgrade();
            });
            (i == 0 ? window->OnCloseEnvironmentPage : window->OnCloseEnvironment2Page).Subscribe([c] {
                if (c) c->StopUpgrade();
            });
        }
        window->OnOpenUpgradePlayerPage.Subscribe([p] {
            if (p) p->StartUpgradeCharacteristics();
        });
        window->OnCloseUpgradePlayerPage.Subscribe([p] {
            if (p) p->StopUpgradeCharacteristics();
        });
    }
    // Screens that take the whole attention stop the character where it stands.
    for (PanelBase* screen : {canvas->DecorationWindow(), canvas->FarmUpgradeScreen(), canvas->BankUpgradeScreen(),
                              canvas->SlaveStorageUpgradeScreen(), canvas->SuperCoinRewardScreen()})
        if (screen)
            screen->OnShow.Subscribe([p] {
                if (p) p->StopMove();
            });
}

void GameController::InitBanks(const std::vector<Building*>& buildings) {
    // Each bank's exchanger upgrades give the other banks a free level; free levels run no
    // upgrade actions, so nothing comes back.
    std::vector<Bank*> banks;
    for (Building* b : buildings)
        if (auto* bank = dynamic_cast<Bank*>(b)) banks.push_back(bank);
    // Goes through the ordered pairs of different banks: with A and B, an upgrade at A is passed
    // to B and one at B to A. A lone bank gets no actions.
    for (Bank* a : banks)
        for (Bank* b : banks) {
            if (a == b) continue;
            Ref<Bank> other(b);
            a->SetOnUpgradeActions(
                [other] {
                    if (Bank* o = other.Get()) o->FreeUpgradeSpeed();
                },
                [other] {
                    if (Bank* o = other.Get()) o->FreeUpgradeRates();
                });
        }
}

void GameController::InitExtratrader() {
    std::vector<Farm*> farms;
    std::vector<SlaveHouse*> houses;
    for (Building* b : allBuildings) {
        if (auto* farm = dynamic_cast<Farm*>(b)) farms.push_back(farm);
        if (auto* house = dynamic_cast<SlaveHouse*>(b)) houses.push_back(house);
    }
    if (Extratrader* trader = extratrader.Get()) {
        CanvasController* canvas = canvasController.Get();
        // The trader is initialised even without a screen, which it then receives as null.
        trader->Init(farms, houses, canvas ? dynamic_cast<ExtratraderScreen*>(canvas->ExtratraderScreen()) : nullptr);
    }
    // The trader's cycle starts with the first worker house bought (or loaded as bought).
    for (Building* b : allBuildings) {
        // What counts here is membership in some room's slaveHouses list, not the building's type
        // as in the casts above.
        const bool isWorkerHouse = std::any_of(chunks.begin(), chunks.end(), [b](const Chunk* c) {
            return c && std::find(c->slaveHouses.begin(), c->slaveHouses.end(), b) != c->slaveHouses.end();
        });
        // Every worker house subscribes, and the flag in StartExtratrader lets just the first
        // purchase through.
        if (isWorkerHouse) b->OnBuy.Subscribe([this] { StartExtratrader(); });
    }
}

void GameController::OpenBuildings() {
    Debug::LogError("OpenBuildings()");
    auto firstUnbought =
        std::find_if(allBuildings.begin(), allBuildings.end(), [](const Building* b) { return !b->IsActive(); });
    // With everything bought, all buildings are opened on each call and the stored priority stays
    // as it was. An empty list also ends here, with nothing to open.
    if (firstUnbought == allBuildings.end()) {
        for (Building* b : allBuildings) b->Open();
        return;
    }
    const int p = (*firstUnbought)->Priority();
    // A tier opens once. With priorities 0, 0, 1 and 2, buying one of the zeros leaves the lowest
    // unbought at 0 and returns here; buying the other raises it to 1, which opens the first
    // three.
    if (_currentBuildingPriority >= p) return;
    // Stored before the loop, so a nested call for the same tier would return at the guard instead
    // of running the loop again.
    _currentBuildingPriority = p;
    for (Building* b : allBuildings) {
        if (b->Priority() > _currentBuildingPriority) continue;
        Debug::LogError(b->gameObject().name + ": building.Open()");
        b->Open();
    }
}

void GameController::PlayTextAnimation() {
    // Later purchases stop here. The flag is set even when there is no animation to play.
    if (_isPlayTextAnimation) return;
    _isPlayTextAnimation = true;
    if (Animation* anim = textAnimation.Get()) anim->Play();
}

void GameController::StartExtratrader() {
    if (_isStartExtratrader) return;
    // Set whether or not a trader exists, so the first call uses up the only start.
    _isStartExtratrader = true;
    if (Extratrader* trader = extratrader.Get()) trader->StartTimer();
}

void GameController::FirstPlay() {
    if (CanvasController* canvas = canvasController.Get())
        if (PanelBase* screen = canvas->SelectGenderScreen()) screen->Show();
    activatorOnFirstPlay.SetActiveObjects(false, true);
}

void GameController::SetPlayerData() {
    CanvasController* canvas = canvasController.Get();
    PlayerController* player = playerController.Get();
    auto* window = canvas ? dynamic_cast<DecorationWindow*>(canvas->DecorationWindow()) : nullptr;
    if (!window || !player) return;
    // Rooms 0 and 1 supply the window's two environment pages; a missing room gives an empty list,
    // so the window can still be initialised.
    auto looksOf = [this](std::size_t i) {
        return i < chunks.size() && chunks[i] ? chunks[i]->UpgradableObjects() : std::vector<IUpgradable*>{};
    };
    window->Init(player->Data, looksOf(0), looksOf(1), player->Upgradables());
}

void GameController::StartGame(bool isFirstPlay) {
    if (CanvasController* canvas = canvasController.Get())
        if (PanelBase* screen = canvas->SelectGenderScreen()) screen->Hide();
    activatorOnFirstPlay.SetActiveObjects(true, isFirstPlay);
    // The rain and supercoin timers start here and not during start-up, so they do not run while
    // the player is still choosing a look.
    if (CashRainController* rain = cashRainController.Get()) rain->StartTimer();
    if (SupercoinsGeneratorsController* coins = SupercoinsSpawner.Get()) coins->StartSpawnSuperCoins(chunks);
    // Needs the canvas as well, because the conversion screen is taken from it; without one the
    // controller is left uninitialised.
    if (AutoConvertEventController* convert = AutoConvertController.Get())
        if (CanvasController* canvas = canvasController.Get())
            convert->Init(playerController.Get(), canvas->AutoConvertScreen());
}
