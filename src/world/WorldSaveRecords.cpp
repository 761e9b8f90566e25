/*
 * Registers the room record's schema, building it if this is its first use.
 */
#include "world/WorldSaveRecords.h"

#include "persistence/SaveSchemaRegistry.h"
#include "world/ChunkData.h"

void RegisterWorldSaveRecords() { SaveSchemaRegistry::Register(ChunkData::RecordSchema()); }
