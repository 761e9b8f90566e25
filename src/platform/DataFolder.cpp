/*
 * Decides where persistent data lives and checks that the folder can be used. An override wins
 * over the environment's folder, and both Path and IsWritable go through Ensure, which creates the
 * folder. Shared state remembers the last folder that worked and the last one reported, so
 * repeated calls neither touch the disk for creation nor repeat the log line.
 */
#include "platform/DataFolder.h"
#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include "platform/Log.h"

namespace {
struct FolderState {
    std::filesystem::path override;
    std::filesystem::path ensured;   // the folder last created or found
    std::filesystem::path reported;  // the folder last reported as unusable
};

FolderState& State() {
    static FolderState s;
    return s;
}

// Tries HOME, then the user's password entry, then the working directory, so there is a result
// even in a bare environment.
std::filesystem::path HomeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return std::filesystem::current_path();
}
}  // namespace

std::filesystem::path DataFolder::DefaultPath() {
#ifdef __EMSCRIPTEN__
    // The page keeps this folder in the browser's IndexedDB.
    return "/coinstack";
#endif
    // Relative values are invalid for the XDG variables and are ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && std::filesystem::path(xdg).is_absolute())
        return std::filesystem::path(xdg) / "coinstack";
    return HomeFolder() / ".local" / "share" / "coinstack";
}

void DataFolder::SetOverride(const std::filesystem::path& folder) {
    // Made absolute now, so a later change of working directory does not move the folder.
    State().override = folder.empty() ? folder : std::filesystem::absolute(folder);
}

bool DataFolder::Ensure(std::string* error) {
    FolderState& s = State();
    const std::filesystem::path folder = s.override.empty() ? DefaultPath() : s.override;
    // Compared by path, so a new override is created even after another folder succeeded.
    if (s.ensured == folder) return true;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (!ec && std::filesystem::is_directory(folder, ec)) {
        s.ensured = folder;
        return true;
    }
    // An empty ec here means the path exists but is something other than a directory.
    const std::string reason =
        "Cannot use the data folder " + folder.string() + ": " + (ec ? ec.message() : std::string("not a directory"));
    if (error) *error = reason;
    if (s.reported != folder) {
        // Recorded before logging, so a log that itself asks for this folder cannot report it
        // again in a loop.
        s.reported = folder;
        Log::Notice(LogLevel::Error, reason);
    }
    return false;
}

bool DataFolder::IsWritable(std::string* error) {
    FolderState& s = State();
    const std::filesystem::path folder = Path();
    const std::filesystem::path probe = folder / (".write-probe-" + std::to_string(getpid()));
    // O_EXCL makes the open fail if the name exists, so the probe can neither open nor delete a
    // file that was already there.
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::close(fd);
        ::unlink(probe.c_str());
        return true;
    }
    const std::string reason = "Cannot write in the data folder " + folder.string() + ": " + std::strerror(errno);
    if (error) *error = reason;
    // If Ensure has just reported this folder, the second reason goes to the caller but not to the
    // log.
    if (s.reported != folder) {
        s.reported = folder;
        Log::Notice(LogLevel::Error, reason);
    }
    return false;
}

// Returns the path even when Ensure fails; callers that need a usable folder must ask Ensure or
// IsWritable.
std::filesystem::path DataFolder::Path() {
    Ensure();
    return State().override.empty() ? DefaultPath() : State().override;
}
