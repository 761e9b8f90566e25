/*
 * Runs the registration functions of six modules in one fixed order, so callers depend on a single
 * function instead of each module's record header.
 */
#include "bootstrap/SaveRecords.h"

#include "events/EventsSaveRecords.h"
#include "player/PlayerSaveRecords.h"
#include "production/ProductionSaveRecords.h"
#include "services/ServicesSaveRecords.h"
#include "upgrades/UpgradesSaveRecords.h"
#include "world/WorldSaveRecords.h"

void RegisterSaveRecords() {
    RegisterUpgradesSaveRecords();
    RegisterWorldSaveRecords();
    RegisterPlayerSaveRecords();
    RegisterProductionSaveRecords();
    RegisterEventsSaveRecords();
    RegisterServicesSaveRecords();
}
