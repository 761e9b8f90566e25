#include "upgrades/ObjectData.h"

#include "persistence/SaveSchema.h"

const SaveSchema& ObjectData::RecordSchema() {
    // Levels start at 0. The price left to pay follows from the level and the owner's settings,
    // so a price below 0 is worked out again by the owner (UpgradableBase) as it loads.
    static const SaveSchema schema =
        SaveSchema::Record<ObjectData>("ObjectData")
            .Member<&ObjectData::level>("level", SaveRange::NonNegative())
            .Member<&ObjectData::price>("price", SaveRange::NonNegativeOrOwners("the price of its level is used"));
    return schema;
}

const SaveSchema& BuildingData::RecordSchema() {
    static const SaveSchema schema = SaveSchema::Record<BuildingData>("BuildingData", &ObjectData::RecordSchema());
    return schema;
}

const SaveSchema& BotData::RecordSchema() {
    static const SaveSchema schema = SaveSchema::Record<BotData>("BotData", &ObjectData::RecordSchema());
    return schema;
}

const SaveSchema& SlaveData::RecordSchema() {
    static const SaveSchema schema = SaveSchema::Record<SlaveData>("SlaveData", &BotData::RecordSchema());
    return schema;
}

const SaveSchema& ExchangerData::RecordSchema() {
    static const SaveSchema schema = SaveSchema::Record<ExchangerData>("ExchangerData", &ObjectData::RecordSchema());
    return schema;
}

const SaveSchema& ExchangeRateData::RecordSchema() {
    static const SaveSchema schema =
        SaveSchema::Record<ExchangeRateData>("ExchangeRateData", &ObjectData::RecordSchema());
    return schema;
}

const SaveSchema& ResourceGeneratorData::RecordSchema() {
    static const SaveSchema schema =
        SaveSchema::Record<ResourceGeneratorData>("ResourceGeneratorData", &ObjectData::RecordSchema());
    return schema;
}
