/*
 * Puts a snapshot of the running game into a fresh folder and keeps a short message on screen
 * about it. Write tries the save, replay, log and screenshot in turn; a failed one does not stop
 * the rest, but its name and reason are gathered for the log. It leaves a text and a deadline
 * behind, which DrawToast reads each time it is called until the time is up.
 */
#include "app/BugReport.h"
#include <ctime>
#include <vector>
#include <fmt/format.h>
#include <imgui.h>
#include "app/ReplayRecorder.h"
#include "persistence/GameDataHandler.h"
#include "persistence/GlobalGameData.h"
#include "persistence/SavingManager.h"
#include "platform/DataFolder.h"
#include "platform/Log.h"

namespace {

namespace fs = std::filesystem;

// Local time with the largest unit first, so folder names sort by age. The text is 19 characters
// long, well inside the buffer.
std::string Stamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d_%H-%M-%S", &local);
    return text;
}

// The game as it stands now, written beside its own save: the save it keeps on disk may be
// half a minute old. The game's own save timing is left alone, so the replay stays true.
bool WriteSave(const fs::path& to, std::string& why) {
    SavingManager* saving = SavingManager::Instance();
    if (saving && saving->IsLoaded()) {
        try {
            const GlobalGameData now(saving->GetAllData());
            if (GameDataHandler::SaveData(to.string(), &now, &why)) return true;
        } catch (const std::exception& e) {
            why = e.what();
        }
    }
    // Not loaded yet (or the state could not be written): the last save on disk, if any.
    std::error_code ec;
    // Reached also when SaveData returned false or something threw. A reason left in why by then
    // does no harm, since the caller reads it only on false.
    if (fs::copy_file(SavingManager::FilePath(), to, fs::copy_options::overwrite_existing, ec)) return true;
    // A reason from the first attempt is kept, as it says more than the failed copy.
    if (why.empty()) why = "the game has not loaded or saved yet";
    return false;
}

bool Copy(const fs::path& from, const fs::path& to, std::string& why) {
    std::error_code ec;
    if (fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec)) return true;
    why = ec.message();
    return false;
}

}  // namespace

std::optional<fs::path> BugReport::Write(ReplayRecorder* recorder, const Capture& capture) {
    const fs::path root = DataFolder::Path() / kFolder;
    fs::path folder = root / Stamp();
    std::error_code ec;
    // Two reports in one second get their own folders.
    for (int n = 2; fs::exists(folder, ec); ++n) folder = root / fmt::format("{}-{}", Stamp(), n);
    // Also creates the root folder for the first report.
    fs::create_directories(folder, ec);
    if (ec) {
        Log::Notice(LogLevel::Error, fmt::format("bug report: cannot make {}: {}", folder.string(), ec.message()));
        _toast = "The bug report could not be written (see the log)";
        _toastUntil = std::chrono::steady_clock::now() + kToastTime;
        return std::nullopt;
    }
    std::vector<std::string> missing;
    std::string why;
    if (!WriteSave(folder / kSaveFile, why)) missing.push_back(fmt::format("{} ({})", kSaveFile, why));
    // Cleared between steps, so that one file's reason is not reported for the next.
    why.clear();
    if (!recorder || !recorder->ok()) missing.push_back(fmt::format("{} (this game is not recorded)", kReplayFile));
    else {
        // Flushed first, because the copy below reads the recording from disk by its path.
        recorder->Flush();
        if (!Copy(recorder->path(), folder / kReplayFile, why))
            missing.push_back(fmt::format("{} ({})", kReplayFile, why));
    }
    why.clear();
    // The log is copied before the result is logged, so the copy does not hold the closing line of
    // its own report.
    if (!Copy(Log::filePath(), folder / kLogFile, why)) missing.push_back(fmt::format("{} ({})", kLogFile, why));
    why.clear();
    if (!capture || !capture(folder / kScreenshotFile, &why))
        missing.push_back(fmt::format("{} ({})", kScreenshotFile, why.empty() ? "nothing drawn" : why));
    if (missing.empty()) {
        Log::Notice(LogLevel::Info, fmt::format("bug report written: {}", folder.string()));
        _toast = fmt::format("Bug report saved in\n{}", folder.string());
    } else {
        std::string list;
        for (const std::string& m : missing) list += (list.empty() ? "" : ", ") + m;
        Log::Notice(LogLevel::Warning, fmt::format("bug report written: {}, without {}", folder.string(), list));
        _toast = fmt::format("Bug report saved in\n{}\n(incomplete, see the log)", folder.string());
    }
    // Measured on the steady clock, so a change of the system time cannot stretch or cut the six
    // seconds.
    _toastUntil = std::chrono::steady_clock::now() + kToastTime;
    return folder;
}

void BugReport::DrawToast() {
    if (_toast.empty()) return;
    if (std::chrono::steady_clock::now() >= _toastUntil) {
        // Emptying the text makes later calls return at the first test.
        _toast.clear();
        return;
    }
    const ImGuiViewport* view = ImGui::GetMainViewport();
    // The pivot (0.5, 0) centres the box: in a work area 540 wide starting at 0, its middle lies
    // at x = 270.
    ImGui::SetNextWindowPos(ImVec2(view->WorkPos.x + view->WorkSize.x * 0.5f, view->WorkPos.y + 130.0f),
                            ImGuiCond_Always, ImVec2(0.5f, 0.0f));
    ImGui::SetNextWindowBgAlpha(0.8f);
    constexpr ImGuiWindowFlags kFlags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                                        ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing |
                                        ImGuiWindowFlags_NoNav | ImGuiWindowFlags_NoInputs;
    if (ImGui::Begin("##bugreport", nullptr, kFlags)) ImGui::TextUnformatted(_toast.c_str());
    // ImGui wants End after every Begin, even one that returned false.
    ImGui::End();
}
