// A room of the default world: floor, walls with the door's gap, furniture, the zone that names it, its start point.
#pragma once

#include <glm/glm.hpp>

class Chunk;
class Scene;
class Transform;
struct RoomLayout;
struct WorldParts;

// leftWall/rightWall: the side walls it gets (the wall between two rooms is built once).
Chunk* BuildRoom(WorldParts& w, const RoomLayout& r, bool leftWall, bool rightWall);

// A crate that bursts when the player walks into it, and comes back once its place is free.
void BuildBreakableCrate(Scene& scene, Transform* room, glm::vec3 at);
