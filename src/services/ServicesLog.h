// Log lines of the settings, upgrade and services code, at the three levels the game uses.
#pragma once
#include <string>

namespace services_log {
void Info(const std::string& line);
void Warning(const std::string& line);
void Error(const std::string& line);
}  // namespace services_log
