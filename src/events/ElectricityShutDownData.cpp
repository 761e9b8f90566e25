/*
 * Ties the record's two fields to their names in the save, through a schema built on the first
 * call and then shared.
 */
#include "events/ElectricityShutDownData.h"

#include "persistence/SaveSchema.h"

const SaveSchema& ElectricityShutDownData::RecordSchema() {
    static const SaveSchema schema = SaveSchema::Record<ElectricityShutDownData>("ElectricityShutDownData")
                                         .Member<&ElectricityShutDownData::ShutDownStartDate>("ShutDownStartDate")
                                         .Member<&ElectricityShutDownData::ShutDownEnabled>("ShutDownEnabled");
    return schema;
}
