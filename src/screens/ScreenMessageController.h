// The debug overlay: a frame counter, the latest on-screen log lines and a Pause/Play button
// that freezes game time, plus named stopwatches that report on screen. Its key shows and hides it.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include <glm/glm.hpp>
#include "platform/Component.h"
#include "platform/input/Key.h"
#include "platform/ui/ImmediateGui.h"
#include "screens/ScreenMessageBlock.h"
#include "screens/TimeDecorator.h"

class ScreenMessageController : public Component {
public:
    // Scene data.
    bool showGUI = true;
    // Copied at creation into the shared switch of the on-screen log and the stopwatches.
    bool showDebug = true;
    // Flips showGUI.
    Key toggleKey = Key::F3;

    GuiStyle style;
    int accumulator = 0;
    int counter = 0;
    float timer = 0.0f;

    static constexpr std::size_t kMaxLines = 13;
    static constexpr float kLineSeconds = 6.0f;
    static constexpr float kDecoratorLifetime = 20.0f;

    void Awake() override;
    void Update() override;
    void OnGUI(ImmediateGui& gui) override;

    bool IsPaused() const { return _isPaused; }

    // Shared by every instance; all three do nothing while the shared switch is off.
    static void ScreenLog(const std::string& message, std::optional<glm::vec4> color = std::nullopt, bool bold = false);
    static void StartTimeDecorator(const std::string& tag, std::optional<glm::vec4> color = std::nullopt);
    static void StopTimeDecorator(const std::string& tag);

    static bool ShowDebug() { return _showDebug; }
    static void SetShowDebug(bool value) { _showDebug = value; }
    // The lines on screen, oldest first.
    static std::vector<ScreenMessageBlock> LogMessages();
    static std::size_t RunningDecorators() { return _activeTimeDecorators.size(); }
    // Back to a fresh start: no lines, no stopwatches, the switch off.
    static void ClearShared();

private:
    struct Line {
        std::uint64_t id;
        ScreenMessageBlock block;
    };
    static void RemoveLine(std::uint64_t id);

    bool _isPaused = false;
    static inline bool _showDebug = false;
    static inline std::vector<Line> _logMessages;
    static inline std::vector<std::unique_ptr<TimeDecorator>> _activeTimeDecorators;
    static inline std::uint64_t _nextLineId = 0;
};
