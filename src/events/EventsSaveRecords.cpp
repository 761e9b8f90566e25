/*
 * Adds the power-cut record's schema to the registry of save schemas.
 */
#include "events/EventsSaveRecords.h"

#include "events/ElectricityShutDownData.h"
#include "persistence/SaveSchemaRegistry.h"

void RegisterEventsSaveRecords() { SaveSchemaRegistry::Register(ElectricityShutDownData::RecordSchema()); }
