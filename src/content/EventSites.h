// The timed events of the default world: the cash rain (its controller, panels and falling money) and the
// auto-exchange offer (its controller and panel).
#pragma once
#include <glm/vec3.hpp>

class AutoConvertEventController;
class CanvasController;
class CashRainController;
class Transform;
struct WorldParts;

namespace EventSites {
// Money falls around center, the player's start in the first room.
CashRainController* BuildCashRain(WorldParts& w, Transform* canvas, CanvasController* canvasController,
                                  glm::vec3 center);
AutoConvertEventController* BuildAutoConvert(WorldParts& w, Transform* canvas, CanvasController* canvasController);
}  // namespace EventSites
