// The bug-report key of the window: a folder in the data folder, named by the moment, with the
// game as it is now (its save), the replay so far, the log and a screenshot; and the toast that
// tells the player where it went.
#pragma once
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include "platform/input/Key.h"

class ReplayRecorder;

class BugReport {
public:
    static constexpr Key kKey = Key::F9;
    static constexpr const char* kFolder = "BugReports";
    // The four files of a report.
    static constexpr const char* kSaveFile = "GameData.dat";
    static constexpr const char* kReplayFile = "game.replay";
    static constexpr const char* kLogFile = "coinstack.log";
    static constexpr const char* kScreenshotFile = "screenshot.png";

    // Writes the shot of the frame just drawn; false with the reason.
    using Capture = std::function<bool(const std::filesystem::path&, std::string*)>;

    // Writes a report into <data>/BugReports/<date>_<time>/ and says so in the log and the
    // toast. The folder, also when a file could not be written (the log names it); nothing when
    // the folder itself could not be made.
    std::optional<std::filesystem::path> Write(ReplayRecorder* recorder, const Capture& capture);

    // Draws the toast over the game while it lasts (inside the window's immediate-mode frame).
    void DrawToast();
    const std::string& toast() const { return _toast; }

private:
    static constexpr std::chrono::seconds kToastTime{6};
    std::string _toast;
    std::chrono::steady_clock::time_point _toastUntil;
};
