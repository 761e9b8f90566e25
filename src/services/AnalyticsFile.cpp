/*
 * Appends lines to a size-capped file and keeps one older generation beside it. The size is read
 * from disk at the first append and counted in memory afterwards.
 */
#include "services/AnalyticsFile.h"
#include <fstream>
#include "services/ServicesLog.h"

namespace fs = std::filesystem;

AnalyticsFile::AnalyticsFile(fs::path path, std::uintmax_t maxBytes) : _path(std::move(path)), _maxBytes(maxBytes) {}

bool AnalyticsFile::Append(const std::string& line) {
    std::error_code ec;
    if (!_sizeKnown) {
        _size = fs::exists(_path, ec) ? fs::file_size(_path, ec) : 0;
        if (ec) _size = 0;
        _sizeKnown = true;
    }
    const std::uintmax_t bytes = line.size() + 1;
    // With a cap of 100 and 90 bytes present, a 10-character line needs 11 with its newline, so
    // the file is rotated first. An empty file takes a line of any length.
    if (_size > 0 && _size + bytes > _maxBytes) {
        fs::path older = _path;
        older += ".1";
        fs::rename(_path, older, ec);
        // If the rename fails, the full file is deleted: its events are lost, but the cap holds.
        if (ec) fs::remove(_path, ec);
        _size = 0;
    }
    std::ofstream out(_path, std::ios::binary | std::ios::app);
    if (out) out << line << '\n';
    if (!out || !out.flush()) {
        if (!_reported)
            services_log::Notice(LogLevel::Warning,
                                 "analytics file " + _path.string() + " cannot be written; events are not kept");
        _reported = true;
        return false;
    }
    // A success re-arms the notice, so a later failure is logged again.
    _reported = false;
    _size += bytes;
    return true;
}
