// Registers the save records of the timed events with the file format.
#pragma once

void RegisterEventsSaveRecords();
