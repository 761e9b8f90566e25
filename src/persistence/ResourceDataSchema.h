// The file layout of ResourceData, a saved amount. The class sits in core, below persistence,
// so its table lives here; the records that hold amounts name it for their arrays.
#pragma once
#include "persistence/SaveSchema.h"

const SaveSchema& ResourceDataSchema();
