// The player's chosen look: skin number (-1 = none chosen yet), clothing stage and colour.
#pragma once

class SaveSchema;

struct SkinSettings {
    SkinSettings() = default;
    SkinSettings(int skinNumber_, int skinStage_, int colorNumber_)
        : skinNumber(skinNumber_), skinStage(skinStage_), colorNumber(colorNumber_) {}

    // Saved inside PlayerData, as a value record.
    static const SaveSchema& RecordSchema();

    int skinNumber = 0;
    int skinStage = 0;
    int colorNumber = 0;

    friend bool operator==(const SkinSettings&, const SkinSettings&) = default;
};
