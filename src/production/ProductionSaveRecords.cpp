/*
 * Hands the storage record's schema to the save schema registry.
 */
#include "production/ProductionSaveRecords.h"

#include "persistence/SaveSchemaRegistry.h"
#include "production/StorageData.h"

void RegisterProductionSaveRecords() { SaveSchemaRegistry::Register(StorageData::RecordSchema()); }
