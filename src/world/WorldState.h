// The world's state as plain documents: buildings, rooms and storages, for dumps and tools.
#pragma once
#include <nlohmann/json.hpp>

class GameController;
class Scene;

namespace WorldState {
// One entry per building in opening order: name, priority, level, price, open, bought.
nlohmann::json Buildings(const GameController& game);
// One entry per room: number, unlocked, building names.
nlohmann::json Rooms(const GameController& game);
// Every storage of the scene: name, capacity, and the kind names of its items in order.
nlohmann::json Storages(const Scene& scene);
}  // namespace WorldState
