// Registers the save records of upgradable objects with the file format.
#pragma once

void RegisterUpgradesSaveRecords();
