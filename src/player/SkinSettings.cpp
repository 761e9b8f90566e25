/*
 * Describes how the chosen look is saved, giving each field a name and a range, in one schema
 * built on the first call and reused afterwards.
 */
#include "player/SkinSettings.h"

#include <limits>
#include "persistence/SaveSchema.h"

const SaveSchema& SkinSettings::RecordSchema() {
    // Skin number -1: no look chosen yet.
    static const SaveSchema schema =
        SaveSchema::Value<SkinSettings>("SkinSettings")
            .Member<&SkinSettings::skinNumber>("skinNumber", SaveRange{-1, std::numeric_limits<int>::max(), -1})
            .Member<&SkinSettings::skinStage>("skinStage", SaveRange::NonNegative())
            .Member<&SkinSettings::colorNumber>("colorNumber", SaveRange::NonNegative());
    return schema;
}
