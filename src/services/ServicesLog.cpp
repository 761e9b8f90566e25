#include "services/ServicesLog.h"
#include <cstdio>

// Until the engine's log is wired in, lines go to stderr with their level.
namespace services_log {
void Info(const std::string& line) { std::fprintf(stderr, "[info] %s\n", line.c_str()); }
void Warning(const std::string& line) { std::fprintf(stderr, "[warning] %s\n", line.c_str()); }
void Error(const std::string& line) { std::fprintf(stderr, "[error] %s\n", line.c_str()); }
}  // namespace services_log
