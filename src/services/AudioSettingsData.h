// Save record of the audio switches: music, sounds and haptics.
#pragma once
#include "persistence/SaveRecord.h"

class AudioSettingsData : public SaveRecord {
public:
    AudioSettingsData() = default;
    AudioSettingsData(bool music, bool sounds, bool haptic)
        : MusicIsActive(music), SoundsIsActive(sounds), HapticIsActive(haptic) {}

    static const SaveSchema& RecordSchema();
    const SaveSchema* Schema() const override { return &RecordSchema(); }

    bool MusicIsActive = true;
    bool SoundsIsActive = true;
    bool HapticIsActive = true;
};
