/*
 * Lists the two saved members of ResourceData in file order; a stored countResource of -5, for
 * example, is read as 0.
 */
#include "persistence/ResourceDataSchema.h"

#include "core/ResourceData.h"

const SaveSchema& ResourceDataSchema() {
    // An amount below zero cannot be held.
    static const SaveSchema schema =
        SaveSchema::Value<ResourceData>("Ostrel.GameData.Loader.ResourceData")
            .Member<&ResourceData::numberResource>("numberResource")
            .Member<&ResourceData::countResource>("countResource", SaveRange::NonNegative());
    return schema;
}
