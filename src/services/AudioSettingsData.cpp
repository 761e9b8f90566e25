/*
 * Binds the three audio switches to their names in the save record. The schema is built on the
 * first call, and every record shares that one object.
 */
#include "services/AudioSettingsData.h"

#include "persistence/SaveSchema.h"

const SaveSchema& AudioSettingsData::RecordSchema() {
    static const SaveSchema schema = SaveSchema::Record<AudioSettingsData>("AudioSettingsData")
                                         .Member<&AudioSettingsData::MusicIsActive>("MusicIsActive")
                                         .Member<&AudioSettingsData::SoundsIsActive>("SoundsIsActive")
                                         .Member<&AudioSettingsData::HapticIsActive>("HapticIsActive");
    return schema;
}
