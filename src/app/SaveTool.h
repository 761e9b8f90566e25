// The "coinstack save" tool: shows a save file as JSON and rewrites one through our writer.
#pragma once
#include <string>
#include <vector>

// args are the words after "save". Exit code 0 success, 1 unreadable or unwritable file, 2 usage.
int RunSaveTool(const std::vector<std::string>& args);
