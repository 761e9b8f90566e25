// The game's log calls: information, warning and error lines (rich-text tags allowed).
#pragma once
#include <string_view>
#include "platform/Log.h"

class Debug {
public:
    static void Log(std::string_view message) { ::Log::Write(LogLevel::Info, message); }
    static void LogWarning(std::string_view message) { ::Log::Write(LogLevel::Warning, message); }
    static void LogError(std::string_view message) { ::Log::Write(LogLevel::Error, message); }
};
