// The world's state as plain documents: buildings, rooms and storages, for dumps and tools.
#pragma once
#include <vector>
#include <nlohmann/json.hpp>

class Building;
class Chunk;
class Scene;

namespace WorldState {
// One entry per building, in the order given (opening order): name, priority, level, price, open, bought.
nlohmann::json Buildings(const std::vector<Building*>& buildings);
// One entry per room: number, unlocked, building names.
nlohmann::json Rooms(const std::vector<Chunk*>& chunks);
// Every storage of the scene: name, capacity, and the kind names of its items in order.
nlohmann::json Storages(const Scene& scene);
}  // namespace WorldState
