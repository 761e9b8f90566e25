// The column a worker (or the trader) carries: one crypto kind, with its counter above it, so
// what it carries reads at a glance.
#pragma once
#include "platform/Scene.h"

class Resource;

Template WorkerCoinColumn(Resource* kind);
