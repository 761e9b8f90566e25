/*
 * Builds, once on first use, the save schema of a storage record: the parent record's schema
 * extended with the item counts and a capacity declared non-negative.
 */
#include "production/StorageData.h"

#include "persistence/ResourceDataSchema.h"
#include "persistence/SaveSchema.h"

const SaveSchema& StorageData::RecordSchema() {
    static const SaveSchema schema = SaveSchema::Record<StorageData>("StorageData", &ObjectData::RecordSchema())
                                         .Member<&StorageData::resourceCounts>("resourceCounts", &ResourceDataSchema())
                                         .Member<&StorageData::capacity>("capacity", SaveRange::NonNegative());
    return schema;
}
