// A mining farm's site: racks of miners, the storage tray in front, its producers and their save ids.
#pragma once

class Chunk;
struct SiteLayout;
struct WorldParts;

void BuildFarmSite(WorldParts& w, const SiteLayout& site, Chunk* room);
