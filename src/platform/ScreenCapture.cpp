/*
 * Queues screenshot requests until whoever draws collects them, and works out numbered file names.
 * CaptureScreenshot adds to one shared list, TakeRequests hands that list over and RefuseAll
 * answers it with failures; no image is drawn or written here. The naming half does not touch the
 * queue: NextPath scans a folder through LastNumber and builds the following name with FileName.
 */
#include "platform/ScreenCapture.h"
#include <algorithm>
#include <cctype>
#include <fmt/format.h>
#include "platform/DataFolder.h"

namespace {
std::vector<ScreenCapture::Request> g_pending;
constexpr std::string_view kPrefix = "Sreenshot";
}  // namespace

void ScreenCapture::CaptureScreenshot(const std::filesystem::path& path, Done done) {
    if (g_pending.size() >= kMaxPending) {
        if (done)
            done(false, fmt::format("screenshot '{}': {} are already waiting to be drawn", path.string(), kMaxPending));
        return;
    }
    g_pending.push_back({path, std::move(done)});
}

std::vector<ScreenCapture::Request> ScreenCapture::TakeRequests() {
    std::vector<Request> out;
    out.swap(g_pending);
    return out;
}

bool ScreenCapture::HasRequests() { return !g_pending.empty(); }

// The list is taken before the callbacks run, so one that asks for another screenshot adds to a
// fresh list and does not disturb this loop.
void ScreenCapture::RefuseAll(const std::string& reason) {
    for (Request& r : TakeRequests())
        if (r.done) r.done(false, fmt::format("screenshot '{}': {}", r.path.string(), reason));
}

std::string ScreenCapture::FileName(int counter, int width, int height, const std::string& sceneName) {
    return fmt::format("{}{:02}_{}x{}__SceneID{}.png", kPrefix, counter, width, height, sceneName);
}

int ScreenCapture::LastNumber(const std::filesystem::path& folder) {
    int last = 0;
    std::error_code ec;
    // A read error ends the scan without throwing, and the highest number seen so far is returned.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind(kPrefix, 0) != 0) continue;
        // The digits up to the "_" before the size; anything else is not one of ours.
        std::size_t i = kPrefix.size();
        long long n = 0;
        const std::size_t digitsFrom = i;
        // Nine digits at most, so the value fits an int; a tenth digit then fails the "_" test
        // below and the file is skipped.
        while (i < name.size() && std::isdigit(static_cast<unsigned char>(name[i])) && i - digitsFrom < 9)
            n = n * 10 + (name[i++] - '0');
        if (i == digitsFrom || i >= name.size() || name[i] != '_') continue;
        last = std::max(last, static_cast<int>(n));
    }
    return last;
}

std::filesystem::path ScreenCapture::NextPath(const std::filesystem::path& folder, int width, int height,
                                              const std::string& sceneName) {
    return folder / FileName(LastNumber(folder) + 1, width, height, sceneName);
}

std::filesystem::path ScreenCapture::Folder() { return DataFolder::Path() / "Screenshots"; }
