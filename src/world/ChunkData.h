// Save record of a room: whether it has been unlocked (a door of it bought).
#pragma once
#include "persistence/SaveRecord.h"

class ChunkData : public SaveRecord {
public:
    ChunkData() = default;
    explicit ChunkData(bool isActive_) : isActive(isActive_) {}

    static const SaveSchema& RecordSchema();
    const SaveSchema* Schema() const override { return &RecordSchema(); }

    bool isActive = false;
};
