// Save record of the power-cut event: when its panel was last shown and whether it is still up.
#pragma once
#include "persistence/DateTime.h"
#include "persistence/SaveRecord.h"

class ElectricityShutDownData : public SaveRecord {
public:
    ElectricityShutDownData() = default;
    ElectricityShutDownData(DateTime shutDownStartDate, bool shutDownEnabled)
        : ShutDownStartDate(shutDownStartDate), ShutDownEnabled(shutDownEnabled) {}

    static const SaveSchema& RecordSchema();
    const SaveSchema* Schema() const override { return &RecordSchema(); }

    // Local clock; year 1 in a fresh record.
    DateTime ShutDownStartDate;
    bool ShutDownEnabled = false;
};
