// The door to the next room: the gate in the wall, the arch once bought, and its save id.
#pragma once

class Chunk;
struct SiteLayout;
struct WorldParts;

// The door belongs to the room it unlocks (`room`); its gate stands in the first room's wall.
void BuildDoorSite(WorldParts& w, const SiteLayout& site, Chunk* room);
