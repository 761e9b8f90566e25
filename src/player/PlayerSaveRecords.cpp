/*
 * Adds the PlayerData schema to the save schema registry when called.
 */
#include "player/PlayerSaveRecords.h"

#include "persistence/SaveSchemaRegistry.h"
#include "player/PlayerData.h"

void RegisterPlayerSaveRecords() { SaveSchemaRegistry::Register(PlayerData::RecordSchema()); }
