/*
 * Passes each line on unchanged: three functions have a fixed level in Debug, and Notice hands the
 * caller's level to Log.
 */
#include "services/ServicesLog.h"
#include "platform/Debug.h"

namespace services_log {
void Info(const std::string& line) { Debug::Log(line); }
void Warning(const std::string& line) { Debug::LogWarning(line); }
void Error(const std::string& line) { Debug::LogError(line); }
void Notice(LogLevel level, const std::string& line) { Log::Notice(level, line); }
}  // namespace services_log
