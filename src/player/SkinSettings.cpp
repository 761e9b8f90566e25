#include "player/SkinSettings.h"

#include "persistence/SaveSchema.h"

const SaveSchema& SkinSettings::RecordSchema() {
    static const SaveSchema schema = SaveSchema::Value<SkinSettings>("SkinSettings")
                                         .Member<&SkinSettings::skinNumber>("skinNumber")
                                         .Member<&SkinSettings::skinStage>("skinStage")
                                         .Member<&SkinSettings::colorNumber>("colorNumber");
    return schema;
}
