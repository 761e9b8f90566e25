// The analytics events of the game as a file: one JSON line per event, capped in size; when
// full, the file becomes "<name>.1" (replacing the one before) and a new one starts.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

class AnalyticsFile {
public:
    static constexpr std::uintmax_t kDefaultMaxBytes = 1 << 20;

    AnalyticsFile(std::filesystem::path path, std::uintmax_t maxBytes = kDefaultMaxBytes);

    // Appends one line (no newline inside). False when it could not be written; the reason is
    // written to the log once, not for every event.
    bool Append(const std::string& line);
    const std::filesystem::path& path() const { return _path; }

private:
    std::filesystem::path _path;
    std::uintmax_t _maxBytes;
    std::uintmax_t _size = 0;
    bool _sizeKnown = false;
    bool _reported = false;
};
