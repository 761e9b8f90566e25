/*
 * Tells the file mapping that the root holds two members, the saving time and then the dictionary,
 * in file order.
 */
#include "persistence/GlobalGameData.h"

#include "persistence/SaveSchema.h"

const SaveSchema& GlobalGameData::RecordSchema() {
    static const SaveSchema schema = SaveSchema::Record<GlobalGameData>("GlobalGameData")
                                         .Member<&GlobalGameData::lastGameDate>("lastGameDate")
                                         .Member<&GlobalGameData::data>("data");
    return schema;
}
