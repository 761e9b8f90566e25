// Registers the save records of the storages with the file format.
#pragma once

void RegisterProductionSaveRecords();
