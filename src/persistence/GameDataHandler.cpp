/*
 * Moves the save between disk and memory and looks after the files beside it. Loading reads the
 * whole file into one string and has GameDataFormat map it; saving serialises to a string first
 * and only then touches the disk. The write keeps a strict order: temporary file, sync, rename,
 * folder sync. An unreadable file can be renamed out of the way, so the next save does not
 * overwrite it.
 */
#include "persistence/GameDataHandler.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>
#include "persistence/GameDataFormat.h"

namespace {

// Reads errno at the moment of the call, so it must come before any cleanup that could change
// errno.
std::string Errno(const std::string& what) { return what + ": " + std::strerror(errno); }

// write() may take fewer bytes than offered: if it takes 4 of 10, the next turn offers the 6 from
// offset 4. An interrupted call is retried. On false, errno still holds the reason for the caller.
bool WriteAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// A rename is an entry in the folder, so the folder needs its own fsync for the new name to
// outlast a power cut. A folder that cannot be opened is passed over.
void SyncFolder(const std::filesystem::path& folder) {
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

GameDataHandler::LoadResult GameDataHandler::LoadData(const std::string& filePath) {
    LoadResult r;
    std::error_code ec;
    if (!std::filesystem::exists(filePath, ec)) return r;
    // Set early so that each failure return below reports Unreadable; only a complete mapping
    // turns it into Loaded.
    r.status = LoadStatus::Unreadable;
    auto size = std::filesystem::file_size(filePath, ec);
    if (ec) {
        r.error = "cannot read the file size: " + ec.message();
        return r;
    }
    if (size > MaxFileSize) {
        r.error = "the file is " + std::to_string(size) + " bytes, larger than any save";
        return r;
    }
    std::ifstream in(filePath, std::ios::binary);
    if (!in) {
        r.error = Errno("cannot open the file");
        return r;
    }
    std::string bytes(static_cast<size_t>(size), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(size));
    // Cuts the buffer to the bytes really read, so a short read does not reach the parser padded
    // with zeros.
    bytes.resize(static_cast<size_t>(in.gcount()));
    auto loaded = GameDataFormat::Deserialize(bytes);
    if (!loaded.ok()) {
        r.error = loaded.error;
        return r;
    }
    r.status = LoadStatus::Loaded;
    r.data = loaded.data;
    r.notes = std::move(loaded.notes);
    return r;
}

bool GameDataHandler::SaveData(const std::string& filePath, const GlobalGameData* data, std::string* error) {
    if (!data) return false;
    std::string bytes;
    try {
        // The whole tree is serialised before a file is opened, so an exception here leaves the
        // disk as it was.
        bytes = GameDataFormat::Serialize(*data);
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return false;
    }
    return WriteFileAtomically(filePath, bytes, error);
}

bool GameDataHandler::WriteFileAtomically(const std::string& filePath, const std::string& bytes, std::string* error) {
    const std::filesystem::path target(filePath);
    // The process id keeps two processes from writing to one temporary file.
    // RemoveStaleTemporaries finds these files by the ".tmp-" part, so change both together.
    const std::string temp = filePath + ".tmp-" + std::to_string(::getpid());
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (error) *error = Errno("cannot create " + temp);
        return false;
    }
    bool ok = WriteAll(fd, bytes);
    std::string why = ok ? "" : Errno("cannot write " + temp);
    // The contents must be on disk before the rename; otherwise a power cut could leave the new
    // name pointing at incomplete data.
    if (ok && ::fsync(fd) != 0) {
        ok = false;
        why = Errno("cannot sync " + temp);
    }
    // Closes even after a failed write or sync, but keeps the first failure as the reason.
    if (::close(fd) != 0 && ok) {
        ok = false;
        why = Errno("cannot close " + temp);
    }
    if (ok && ::rename(temp.c_str(), filePath.c_str()) != 0) {
        ok = false;
        why = Errno("cannot replace " + filePath);
    }
    if (!ok) {
        ::unlink(temp.c_str());
        if (error) *error = why;
        return false;
    }
    SyncFolder(target.parent_path());
    return true;
}

std::string GameDataHandler::MoveAside(const std::string& filePath, std::string* error) {
    // The game's clock, so a run with a pinned clock names (and logs) the same file every time.
    const DateTime now = DateTime::Now();
    std::string stamp = now.ToIsoString().substr(0, 19);  // 2026-03-04T12:34:56
    for (char& c : stamp)
        if (c == ':' || c == '-') c = '\0';
    std::string compact;
    for (char c : stamp)
        if (c) compact += c == 'T' ? '-' : c;
    // 2026-03-04T12:34:56 has become 20260304-123456 here.
    const std::string base = filePath + ".corrupt-" + compact;
    std::string aside = base;
    std::error_code ec;
    // rename() replaces an existing target silently, so a second file moved within the same second
    // gets "-2", then "-3".
    for (int n = 2; std::filesystem::exists(aside, ec); ++n) {
        aside = base;
        aside += '-';
        aside += std::to_string(n);
    }
    if (::rename(filePath.c_str(), aside.c_str()) != 0) {
        if (error) *error = Errno("cannot move " + filePath + " aside");
        return {};
    }
    SyncFolder(std::filesystem::path(filePath).parent_path());
    return aside;
}

// Matches the temporaries of any process id, so call it only while nothing is saving to this path.
void GameDataHandler::RemoveStaleTemporaries(const std::string& filePath) {
    const std::filesystem::path file(filePath);
    const std::string prefix = file.filename().string() + ".tmp-";
    std::error_code ec;
    const auto folder = file.parent_path().empty() ? std::filesystem::path(".") : file.parent_path();
    for (auto it = std::filesystem::directory_iterator(folder, ec); !ec && it != std::filesystem::directory_iterator();
         it.increment(ec))
        if (it->path().filename().string().rfind(prefix, 0) == 0) std::filesystem::remove(it->path(), ec);
}
