// Registers the save record of the player with the file format.
#pragma once

void RegisterPlayerSaveRecords();
