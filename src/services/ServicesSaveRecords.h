// Registers the save records of the audio switches with the file format.
#pragma once

void RegisterServicesSaveRecords();
