// The one place deciding which screen or running event blocks which timed activity: reactions to the panels'
// show and hide and to the events' start and stop, each adding or removing one blocker on one gate.
#pragma once
#include <vector>
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Ref.h"

class AutoConvertEventController;
class Building;
class CanvasController;
class CashRainController;
class ConditionalPerformer;
class PlayerController;

class GameEventsInstruction {
public:
    // An activity's gate as the wiring sees it: the owner (checked alive before each use), its
    // gate, and the event that ends its reward screen's hold, where it has one.
    struct Gate {
        Ref<Component> owner;
        ConditionalPerformer* performer = nullptr;
        Event<>* OnStopReward = nullptr;
    };

    GameEventsInstruction(CanvasController* canvasController, CashRainController* cashRainController, Gate extratrader,
                          Gate ElectricityEventController, AutoConvertEventController* AutoConvertController,
                          std::vector<Building*> allBuildings, Gate SupercoinsSpawner, Gate FarmBoostController,
                          PlayerController* playerController);

    // Called once; the subscriptions keep the reactions for the rest of the game.
    void CreateConections();

    CanvasController* canvasController;
    CashRainController* cashRainController;
    Gate extratrader;
    Gate ElectricityEventController;
    AutoConvertEventController* AutoConvertController;
    std::vector<Building*> allBuildings;
    Gate SupercoinsSpawner;
    Gate FarmBoostController;
    PlayerController* playerController;
};
