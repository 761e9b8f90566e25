// The sites bought like any building whose own machinery joins later: the worker house and the upgrade station.
#pragma once

class Chunk;
struct SiteLayout;
struct WorldParts;

void BuildSpotSite(WorldParts& w, const SiteLayout& site, Chunk* room);
