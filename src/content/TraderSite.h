// The visiting trader of the default world: its figure, stack and zones, the bases it stands at, its camera view,
// the burst it leaves in, and its panel (offer, then countdown).
#pragma once

class CanvasController;
class Extratrader;
class Transform;
struct WorldParts;

namespace TraderSite {
Extratrader* Build(WorldParts& w, Transform* canvas, CanvasController* canvasController);
}  // namespace TraderSite
