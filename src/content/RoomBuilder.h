// A room of the default world: floor, walls with the door's gap, furniture, the zone that names it, its start point.
#pragma once

class Chunk;
struct RoomLayout;
struct WorldParts;

// leftWall/rightWall: the side walls it gets (the wall between two rooms is built once).
Chunk* BuildRoom(WorldParts& w, const RoomLayout& r, bool leftWall, bool rightWall);
