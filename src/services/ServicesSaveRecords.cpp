/*
 * Hands the record schema of AudioSettingsData to the save schema registry.
 */
#include "services/ServicesSaveRecords.h"

#include "persistence/SaveSchemaRegistry.h"
#include "services/AudioSettingsData.h"

void RegisterServicesSaveRecords() { SaveSchemaRegistry::Register(AudioSettingsData::RecordSchema()); }
