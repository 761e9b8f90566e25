// A room's three look chains (floor, walls, props), level by level, and the rug that lights up underfoot.
#pragma once

class Chunk;
struct RoomLayout;
struct WorldParts;

// Builds the chains on the room's object (after its props exist) and the room's look camera.
void BuildRoomLooks(WorldParts& w, const RoomLayout& r, Chunk& room);
