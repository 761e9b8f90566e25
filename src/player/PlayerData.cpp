/*
 * Describes the player's record to the save system as a schema that extends the base ObjectData
 * schema and ties each field to the name it is stored under.
 */
#include "player/PlayerData.h"

#include "persistence/ResourceDataSchema.h"
#include "persistence/SaveSchema.h"

const SaveSchema& PlayerData::RecordSchema() {
    // Built on the first call and shared by later ones, so the returned reference stays valid.
    static const SaveSchema schema =
        SaveSchema::Record<PlayerData>("PlayerData", &ObjectData::RecordSchema())
            .Member<&PlayerData::resourceCounts>("resourceCounts", &ResourceDataSchema())
            .Member<&PlayerData::lastChunkIndex>("lastChunkIndex")
            .Member<&PlayerData::skinSettings>("skinSettings", &SkinSettings::RecordSchema())
            .Member<&PlayerData::totalCollectedMoney>("totalCollectedMoney", SaveRange::NonNegative())
            .Member<&PlayerData::sawExtratrader>("sawExtratrader")
            .Member<&PlayerData::sawCashRain>("sawCashRain");
    return schema;
}
