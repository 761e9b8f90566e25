/*
 * Builds the room record's save schema once, on first use, with isActive as its single member.
 */
#include "world/ChunkData.h"

#include "persistence/SaveSchema.h"

const SaveSchema& ChunkData::RecordSchema() {
    static const SaveSchema schema =
        SaveSchema::Record<ChunkData>("ChunkData").Member<&ChunkData::isActive>("isActive");
    return schema;
}
