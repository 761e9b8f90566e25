// The "coinstack sounds" tool: writes every sound the game makes as a WAV file, to listen to or plot.
#pragma once
#include <string>
#include <vector>

// args are the words after "sounds". Exit code 0 success, 1 a file could not be written, 2 usage.
int RunSoundsTool(const std::vector<std::string>& args);
