// The sites bought on a plain spot: the worker house (its workers and tray from WorkerHouseSite) and the upgrade
// station.
#pragma once

class Chunk;
struct SiteLayout;
struct WorldParts;

void BuildSpotSite(WorldParts& w, const SiteLayout& site, Chunk* room);
