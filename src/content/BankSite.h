// A bank's site: the vault with its spinning coin, the counter where crypto is exchanged, and their save ids.
#pragma once

class Chunk;
struct SiteLayout;
struct WorldParts;

void BuildBankSite(WorldParts& w, const SiteLayout& site, Chunk* room);
