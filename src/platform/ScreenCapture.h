// Screenshots asked for by the game and written by whoever draws the frames, and the numbered
// file names of the data folder's Screenshots/.
#pragma once
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class ScreenCapture {
public:
    // ok, and the file written or the reason it was not.
    using Done = std::function<void(bool ok, const std::string& pathOrError)>;
    struct Request {
        std::filesystem::path path;
        Done done;
    };
    // Requests left waiting when nothing draws (a headless run) are refused beyond this many.
    static constexpr std::size_t kMaxPending = 8;

    // The next drawn frame is written to path as a PNG; done hears how it went.
    static void CaptureScreenshot(const std::filesystem::path& path, Done done = {});
    // For whoever draws: the waiting requests, oldest first; the list is emptied.
    static std::vector<Request> TakeRequests();
    static bool HasRequests();
    // Answers every waiting request with a failure (nothing will draw them).
    static void RefuseAll(const std::string& reason);

    // "Sreenshot" + counter as at least two digits + "_" + W "x" H + "__SceneID" + scene + ".png".
    static std::string FileName(int counter, int width, int height, const std::string& sceneName);
    // The highest counter among the folder's screenshot files (any size or scene); 0 when there
    // is none or the folder cannot be read.
    static int LastNumber(const std::filesystem::path& folder);
    // The file after the last one there, so no earlier shot is overwritten.
    static std::filesystem::path NextPath(const std::filesystem::path& folder, int width, int height,
                                          const std::string& sceneName);
    // The data folder's Screenshots/.
    static std::filesystem::path Folder();
};
