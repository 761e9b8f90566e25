// Log lines of the settings, upgrade and services code, at the three levels the game uses.
#pragma once
#include <string>
#include "platform/Log.h"

namespace services_log {
void Info(const std::string& line);
void Warning(const std::string& line);
void Error(const std::string& line);
// A finding of our own a player or tester should act on (shown on the terminal too).
void Notice(LogLevel level, const std::string& line);
}  // namespace services_log
