// The farms' bonus events of the default world: the special coins and the mining boost controllers, and
// the power cut with its panel's controller, its save entity and its scenery (the electric box, the fires,
// the extinguisher and the timeline that plays them on a development key).
#pragma once
#include <vector>

class BoostsController;
class CanvasController;
class Chunk;
class ElectricityShutDownController;
class SavingManager;
class SupercoinsGeneratorsController;
class Transform;
struct WorldParts;

struct BonusEvents {
    SupercoinsGeneratorsController* superCoins = nullptr;
    BoostsController* boosts = nullptr;
    ElectricityShutDownController* powerCut = nullptr;
};

namespace BonusEventSites {
// Their panels go on the canvas; the power cut's record joins the save.
BonusEvents Build(WorldParts& w, Transform* canvas, CanvasController& canvasController, SavingManager& saving);
}  // namespace BonusEventSites
