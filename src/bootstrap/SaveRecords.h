// Tells the save file about every record class the game stores. Called once before anything
// reads a save (the start-up, the save tool); calling it again does nothing.
#pragma once

void RegisterSaveRecords();
