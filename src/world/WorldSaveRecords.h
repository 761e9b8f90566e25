// Registers the save records of the rooms with the file format.
#pragma once

void RegisterWorldSaveRecords();
