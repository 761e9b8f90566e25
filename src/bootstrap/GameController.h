// The scene's entry into the game: runs the two-frame start-up and decides which buildings open next.
#pragma once
#include <functional>
#include <memory>
#include <vector>
#include "core/ObjectsActivatorModule.h"
#include "platform/Animation.h"
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Routine.h"

class AutoConvertEventController;
class BoostsController;
class ElectricityShutDownController;
class SupercoinsGeneratorsController;
class Building;
class CanvasController;
class CashRainController;
class Extratrader;
class GameEventsInstruction;
class Chunk;
class PlayerController;

// Its creation runs the first start-up phase at once, so it joins the scene after the rooms
// and their buildings have their scene data.
class GameController : public Component {
public:
    // Scene data.
    ObjectsActivatorModule activatorOnFirstPlay;
    // Screens and the joystick.
    Ref<CanvasController> canvasController;
    Ref<PlayerController> playerController;
    Ref<CashRainController> cashRainController;
    Ref<Extratrader> extratrader;
    Ref<AutoConvertEventController> AutoConvertController;
    Ref<SupercoinsGeneratorsController> SupercoinsSpawner;
    Ref<BoostsController> FarmBoostController;
    Ref<ElectricityShutDownController> ElectricityEventController;
    // Rooms in scene order; a room's position is its number.
    std::vector<Chunk*> chunks;
    // Played once at the first purchase of any room; may be absent.
    Ref<Animation> textAnimation;
    bool isLockedSleves = false;

    // Every building of every room, by ascending priority (stable).
    std::vector<Building*> allBuildings;

    GameController();
    ~GameController() override;
    void Awake() override;

    Routine AwakeCorroutine();
    // Opens the lowest tier not yet bought, together with everything below it.
    void OpenBuildings();
    void PlayTextAnimation();
    // Starts the visiting trader's timer once, at the first worker house bought.
    void StartExtratrader();
    // A new player: the look selection shows and the first-play objects hide after their delay.
    void FirstPlay();
    // Play starts: the look selection hides, the first-play objects come back. Timed events that
    // wait for play hook into the player's OnStartGame, which calls this first.
    void StartGame(bool isFirstPlay);
    // Hands the decoration window the player's record and every upgradable it offers.
    void SetPlayerData();

    int CurrentBuildingPriority() const { return _currentBuildingPriority; }
    bool IsPlayTextAnimation() const { return _isPlayTextAnimation; }
    bool IsStartExtratrader() const { return _isStartExtratrader; }

private:
    // Screen events that reach the player (the look screens' own events join with them).
    void InitScreens();
    void InitBanks(const std::vector<Building*>& buildings);
    void InitExtratrader();

    std::unique_ptr<GameEventsInstruction> _eventsInstruction;
    int _currentBuildingPriority = -1;
    bool _isPlayTextAnimation = false;
    bool _isStartExtratrader = false;
};
