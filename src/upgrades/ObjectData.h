// Save record of an upgradable object: its level and the price still to pay for the next one.
#pragma once
#include "persistence/SaveRecord.h"

class ObjectData : public SaveRecord {
public:
    ObjectData() = default;
    ObjectData(int level_, int price_) : level(level_), price(price_) {}

    static const SaveSchema& RecordSchema();
    const SaveSchema* Schema() const override { return &RecordSchema(); }

    int level = 0;
    // The amount still to pay for the next level.
    int price = 0;
};

// The records below add nothing to ObjectData; their class name tells the owner apart in the file.

class BuildingData : public ObjectData {
public:
    using ObjectData::ObjectData;
    static const SaveSchema& RecordSchema();
    const SaveSchema* Schema() const override { return &RecordSchema(); }
};

class BotData : public ObjectData {
public:
    using ObjectData::ObjectData;
    static const SaveSchema& RecordSchema();
    const SaveSchema* Schema() const override { return &RecordSchema(); }
};

class SlaveData : public BotData {
public:
    using BotData::BotData;
    static const SaveSchema& RecordSchema();
    const SaveSchema* Schema() const override { return &RecordSchema(); }
};

class ExchangerData : public ObjectData {
public:
    using ObjectData::ObjectData;
    static const SaveSchema& RecordSchema();
    const SaveSchema* Schema() const override { return &RecordSchema(); }
};

class ExchangeRateData : public ObjectData {
public:
    using ObjectData::ObjectData;
    static const SaveSchema& RecordSchema();
    const SaveSchema* Schema() const override { return &RecordSchema(); }
};

class ResourceGeneratorData : public ObjectData {
public:
    using ObjectData::ObjectData;
    static const SaveSchema& RecordSchema();
    const SaveSchema* Schema() const override { return &RecordSchema(); }
};
