/*
 * Draws a debug overlay with a frame count, a short-lived log and a pause button, and times tagged
 * events. Awake copies showDebug into _showDebug, and while that is false ScreenLog and the
 * decorator calls return at once. The log lines and running decorators are shared rather than
 * owned by one instance, and ClearShared empties them. StopTimeDecorator reports its result
 * through ScreenLog.
 */
#include "screens/ScreenMessageController.h"
#include <algorithm>
#include <fmt/format.h>
#include "core/DebugX.h"
#include "platform/Application.h"
#include "platform/Screen.h"
#include "platform/Time.h"
#include "platform/input/Input.h"
#include "platform/tween/Tweens.h"

namespace {
const glm::vec4 kWhite{1, 1, 1, 1};
const glm::vec4 kCyan{0, 1, 1, 1};
const glm::vec4 kYellow{1, 0.92f, 0.016f, 1};
}  // namespace

void ScreenMessageController::Awake() {
    _showDebug = showDebug;
    if (showGUI) style = GuiStyle{kWhite, 32, true};
    // These three settings apply to the whole application, whether the overlay is shown or not.
    Screen::SetSleepTimeout(SleepTimeout::NeverSleep);
    Screen::SetOrientation(ScreenOrientation::Portrait);
    Application::SetTargetFrameRate(30);
}

void ScreenMessageController::Update() {
    if (Input::GetKeyDown(toggleKey)) {
        showGUI = !showGUI;
        // The style is set when the overlay first shows, as at creation.
        if (showGUI) style = GuiStyle{kWhite, 32, true};
        // Starts a fresh window, so frames counted before the overlay was hidden do not mix into
        // the next result.
        accumulator = 0;
        timer = 0.0f;
    }
    if (!showGUI) return;
    ++accumulator;
    // Real frame time: a paused game still draws frames worth counting.
    timer += Time::unscaledDeltaTime();
    if (timer >= 1.0f) {
        // The count is not divided by the window's real length: 30 frames in 1.02 seconds show as
        // 30.
        counter = accumulator;
        accumulator = 0;
        timer = 0.0f;
    }
}

void ScreenMessageController::OnGUI(ImmediateGui& gui) {
    if (!showGUI) return;
    gui.Label({10, 10, 100, 34}, fmt::format("FPS: {}", counter), style);
    if (_showDebug) {
        // Lines without text are removed before drawing, so they leave no gap between the rows.
        std::erase_if(_logMessages, [](const Line& l) { return l.block.Message.empty(); });
        for (std::size_t i = 0; i < _logMessages.size(); ++i) {
            const ScreenMessageBlock& b = _logMessages[i].block;
            // Rows start at 60 and are 50 apart, so the line with i = 2 is drawn at 160.
            gui.Label({10, 60.0f + 50.0f * static_cast<float>(i), 300, 34}, b.Message, GuiStyle{b.Color, 32, b.Bold});
        }
    }
    if (gui.Button({gui.ScreenSize().x - 200.0f, 20, 200, 100}, _isPaused ? "Play" : "Pause")) {
        // Play writes a scale of 1, not the scale in force before the pause.
        Time::SetTimeScale(_isPaused ? 1.0f : 0.0f);
        _isPaused = !_isPaused;
    }
}

void ScreenMessageController::ScreenLog(const std::string& message, std::optional<glm::vec4> color, bool bold) {
    if (!_showDebug) return;
    // Makes room before the push, dropping the oldest line so that the list does not grow past
    // kMaxLines.
    if (_logMessages.size() > kMaxLines - 1) _logMessages.erase(_logMessages.begin());
    // Indexes shift when older lines are dropped, so the timer below finds its line by id. If the
    // line is already gone, RemoveLine matches nothing.
    const std::uint64_t id = ++_nextLineId;
    _logMessages.push_back({id, ScreenMessageBlock{message, color.value_or(kWhite), bold}});
    Tweens::Sequence().AppendInterval(kLineSeconds).AppendCallback([id] { RemoveLine(id); });
}

void ScreenMessageController::RemoveLine(std::uint64_t id) {
    std::erase_if(_logMessages, [id](const Line& l) { return l.id == id; });
}

void ScreenMessageController::StartTimeDecorator(const std::string& tag, std::optional<glm::vec4> color) {
    if (!_showDebug) return;
    auto owned = std::make_unique<TimeDecorator>();
    // The decorator lives on the heap, so this pointer stays valid when the vector grows or
    // shifts.
    TimeDecorator* decorator = owned.get();
    _activeTimeDecorators.push_back(std::move(owned));
    Sequence lifetime = decorator->Init(tag, color.value_or(kCyan), kDecoratorLifetime);
    // A decorator that is not stopped by its tag is dropped here when its lifetime ends. The
    // pointer serves only for comparison.
    lifetime.OnComplete([decorator] {
        std::erase_if(_activeTimeDecorators, [decorator](const auto& d) { return d.get() == decorator; });
    });
    decorator->Start();
}

void ScreenMessageController::StopTimeDecorator(const std::string& tag) {
    if (!_showDebug) return;
    // With several decorators of one tag, the earliest started one still in the list is found.
    auto it = std::find_if(_activeTimeDecorators.begin(), _activeTimeDecorators.end(),
                           [&tag](const auto& d) { return d->Tag == tag; });
    if (it == _activeTimeDecorators.end()) {
        DebugX::ColorMessage("Decorator " + tag + " not found!", kYellow);
        return;
    }
    // Ownership moves to this local, so the decorator leaves the shared list but its color can
    // still be read for the log line.
    std::unique_ptr<TimeDecorator> decorator = std::move(*it);
    _activeTimeDecorators.erase(it);
    const long long ms = decorator->StopAndReturn();
    ScreenLog(fmt::format("Event {0}. Time: {1} ms", tag, ms), decorator->DecoratorColor, true);
}

std::vector<ScreenMessageBlock> ScreenMessageController::LogMessages() {
    std::vector<ScreenMessageBlock> out;
    out.reserve(_logMessages.size());
    for (const Line& l : _logMessages) out.push_back(l.block);
    return out;
}

void ScreenMessageController::ClearShared() {
    _logMessages.clear();
    // Each one is stopped before it is destroyed, and the measured time is discarded.
    for (const auto& d : _activeTimeDecorators) d->StopAndReturn();
    _activeTimeDecorators.clear();
    // Logging stays off until an Awake sets the flag again.
    _showDebug = false;
}
