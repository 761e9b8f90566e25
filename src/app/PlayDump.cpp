/*
 * Gathers a played game's counters and log lines frame by frame, and hands them to the dump
 * through callbacks registered once. The callbacks read the counters, the kept lines and the
 * engine's state when they are called, so a dump shows that moment and not the moment of
 * registration.
 */
#include "app/PlayDump.h"
#include <cmath>
#include "app/GameScenarioHost.h"
#include "app/HeadlessRunner.h"
#include "app/ScenarioDump.h"
#include "persistence/DateTime.h"
#include "platform/Application.h"
#include "platform/Time.h"
#include "platform/audio/AudioEngine.h"
#include "platform/haptics/Haptics.h"
#include "screens/AudioSettings.h"

void PlayDump::Frame(float delta, bool paused, const std::function<void()>& step) {
    if (paused) {
        // Paused time is kept apart and the frame is not counted, so neither the frame count nor
        // the game seconds grow during a pause.
        _idleSeconds += delta;
        return;
    }
    ++_frames;
    _gameSeconds += delta;
    // Must exist before the step runs, as its lines are read right after it.
    Log::Capture capture(false);
    step();
    for (const LogEntry& e : capture.lines()) {
        _lines.push_back(e);
        // Drops the oldest line once the limit is passed, so a long game keeps only its latest
        // lines.
        if (_lines.size() > Log::kRecentCapacity) _lines.pop_front();
    }
}

void PlayDump::Register(Scene& scene, std::optional<int> seed) {
    GameScenarioHost::RegisterWorldSections(scene);
    RegisterSceneSections(scene);
    // The callback holds this object's address, so the object must outlive the section; the seed
    // is copied.
    ScenarioDump::AddSection("run", [this, seed] {
        nlohmann::json j;
        j["frames"] = _frames;
        j["gameSeconds"] = _gameSeconds;
        j["idleSeconds"] = _idleSeconds;
        j["paused"] = Application::isPaused();
        j["clock"] = DateTime::Now().ToIsoString();
        j["timeScale"] = Time::timeScale();
        if (seed) j["seed"] = *seed;
        return j;
    });
    ScenarioDump::AddSection("log", [this] {
        nlohmann::json list = nlohmann::json::array();
        for (const LogEntry& e : _lines) {
            const char* level = e.level == LogLevel::Error     ? "error"
                                : e.level == LogLevel::Warning ? "warning"
                                                               : "info";
            list.push_back({{"level", level}, {"text", e.text}});
        }
        return list;
    });
    // The switches and the mixer's snapshot; which voices still sound depends on how fast the
    // sound device pulls, which a replay cannot know.
    ScenarioDump::AddSection("audio", [] {
        nlohmann::json j;
        // Without an instance the "settings" key is left out altogether.
        if (const AudioSettings* a = AudioSettings::Instance())
            j["settings"] = {{"music", a->IsMusicOn()},
                             {"sounds", a->IsSoundsOn()},
                             {"haptics", a->IsHapticOn()},
                             {"ready", a->AvaibleToPlaySounds}};
        j["snapshot"] = AudioEngine::Mixer().CurrentSnapshot();
        return j;
    });
    // The pulses asked for; whether a controller felt them is the machine's business.
    ScenarioDump::AddSection("haptics", [] {
        nlohmann::json recent = nlohmann::json::array();
        // Times are rounded to milliseconds, so 1.23456 is written as 1.235.
        for (const HapticPulse& p : Haptics::Recent())
            recent.push_back({{"kind", HapticFeedbackName(p.kind)},
                              {"time", std::round(static_cast<double>(p.time) * 1000.0) / 1000.0},
                              {"frame", p.frame}});
        return nlohmann::json{{"enabled", Haptics::enabled()}, {"count", Haptics::PulseCount()}, {"recent", recent}};
    });
}
