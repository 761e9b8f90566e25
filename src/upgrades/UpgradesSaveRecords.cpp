/*
 * Hands the schemas of the upgradable objects' records to the save registry in one pass; a new
 * record type of this family must join the list.
 */
#include "upgrades/UpgradesSaveRecords.h"

#include "persistence/SaveSchemaRegistry.h"
#include "upgrades/ObjectData.h"

void RegisterUpgradesSaveRecords() {
    for (const SaveSchema* s : {&ObjectData::RecordSchema(), &BuildingData::RecordSchema(), &BotData::RecordSchema(),
                                &SlaveData::RecordSchema(), &ExchangerData::RecordSchema(),
                                &ExchangeRateData::RecordSchema(), &ResourceGeneratorData::RecordSchema()})
        SaveSchemaRegistry::Register(*s);
}
