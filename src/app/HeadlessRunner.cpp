#include "app/HeadlessRunner.h"
#include <cmath>
#include <cstdio>
#include <filesystem>
#include "app/HeadlessClock.h"
#include "app/MachineScrubber.h"
#include "app/ScenarioDriver.h"
#include "app/ScenarioDump.h"
#include "app/ScenarioScript.h"
#include "app/TestScenarioHost.h"
#include "core/ConditionalPerformer.h"
#include "core/DebugScreensHelper.h"
#include "persistence/DateTime.h"
#include "platform/DataFolder.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/NetworkReachability.h"
#include "platform/UrlOpener.h"
#include "platform/audio/AudioEngine.h"
#include "platform/haptics/Haptics.h"
#include "platform/ui/Button.h"
#include "screens/AudioSettings.h"
#include "screens/PanelBase.h"

namespace {

ScenarioHostFactory& Factory() {
    static ScenarioHostFactory f;
    return f;
}

void RegisterCommonSections(ScenarioHost& host, const ScenarioDriver& driver, const HeadlessOptions& o) {
    ScenarioDump::AddSection("run", [&driver, o] {
        nlohmann::json j;
        // The file name only: where the script lies differs from machine to machine.
        j["script"] = std::filesystem::path(o.scriptPath).filename().string();
        j["line"] = driver.currentLine();
        j["frames"] = driver.framesRun();
        j["gameSeconds"] = driver.gameSeconds();
        j["paused"] = driver.paused();
        j["idleSeconds"] = driver.idleSeconds();
        j["clock"] = DateTime::Now().ToIsoString();
        j["timeScale"] = Time::timeScale();
        if (o.seed) j["seed"] = *o.seed;
        return j;
    });
    ScenarioDump::AddSection("log", [] {
        nlohmann::json list = nlohmann::json::array();
        for (const LogEntry& e : Log::Recent()) {
            const char* level = e.level == LogLevel::Error     ? "error"
                                : e.level == LogLevel::Warning ? "warning"
                                                               : "info";
            list.push_back({{"level", level}, {"text", e.text}});
        }
        return list;
    });
    RegisterSceneSections(host.scene());
    // What is sounding now and what the switches say.
    ScenarioDump::AddSection("audio", [] {
        nlohmann::json j;
        if (const AudioSettings* a = AudioSettings::Instance())
            j["settings"] = {{"music", a->IsMusicOn()},
                             {"sounds", a->IsSoundsOn()},
                             {"haptics", a->IsHapticOn()},
                             {"ready", a->AvaibleToPlaySounds}};
        const AudioMixer& mixer = AudioEngine::Mixer();
        j["snapshot"] = mixer.CurrentSnapshot();
        nlohmann::json buses = nlohmann::json::object();
        for (int b = 0; b < mixer.BusCount(); ++b)
            buses[mixer.BusName(b)] = std::round(static_cast<double>(mixer.BusGain(b)) * 1000.0) / 1000.0;
        j["buses"] = buses;
        nlohmann::json voices = nlohmann::json::array();
        for (const AudioMixer::VoiceInfo& v : mixer.Voices())
            voices.push_back({{"clip", v.clip}, {"bus", v.bus}, {"paused", v.paused}, {"loop", v.loop}});
        j["voices"] = voices;
        return j;
    });
    // The last pulses the haptics device was asked for (felt through a controller or only recorded).
    ScenarioDump::AddSection("haptics", [] {
        nlohmann::json recent = nlohmann::json::array();
        for (const HapticPulse& p : Haptics::Recent())
            recent.push_back({{"kind", HapticFeedbackName(p.kind)},
                              {"time", std::round(static_cast<double>(p.time) * 1000.0) / 1000.0},
                              {"frame", p.frame},
                              {"rumbled", p.rumbled}});
        return nlohmann::json{{"enabled", Haptics::enabled()}, {"count", Haptics::PulseCount()}, {"recent", recent}};
    });
}

}  // namespace

void RegisterSceneSections(Scene& scene) {
    ScenarioDump::AddSection("performers", [] {
        nlohmann::json list = nlohmann::json::array();
        for (const ConditionalPerformer* p : DebugScreensHelper::conditionObject()) {
            if (!p) continue;
            list.push_back({{"name", p->Debug},
                            {"blocked", p->IsBlocked()},
                            {"allowPending", p->IsAllowPending()},
                            {"blockers", p->ConditionsNames()}});
        }
        return list;
    });
    // What a tester can tap right now.
    ScenarioDump::AddSection("buttons", [&scene] {
        nlohmann::json list = nlohmann::json::array();
        for (Button* b : scene.FindObjectsOfType<Button>(false))
            list.push_back({{"path", b->gameObject().Path()}, {"pressable", b->IsPressable()}});
        return list;
    });
    ScenarioDump::AddSection("panels", [&scene] {
        nlohmann::json list = nlohmann::json::array();
        for (PanelBase* p : scene.FindObjectsOfType<PanelBase>(true))
            list.push_back({{"name", p->gameObject().Path()}, {"shown", p->IsShown()}, {"closing", p->IsClosing()}});
        return list;
    });
}

void SetScenarioHostFactory(ScenarioHostFactory factory) { Factory() = std::move(factory); }

bool StartAudioOut(const std::string& path) {
    if (path.empty()) return true;
    std::string error;
    if (AudioEngine::StartRecording(path, error)) return true;
    std::fprintf(stderr, "coinstack: --audio-out: %s\n", error.c_str());
    return false;
}

bool FinishAudioOut(const std::string& path) {
    if (path.empty() || AudioEngine::StopRecording()) return true;
    std::fprintf(stderr, "coinstack: --audio-out: could not finish '%s'\n", path.c_str());
    return false;
}

int RunHeadlessScript(const HeadlessOptions& o) {
    std::string error;
    const auto script = ScenarioScript::Load(o.scriptPath, &error);
    if (!script) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }

    if (!o.dataDir.empty()) {
        DataFolder::SetOverride(o.dataDir);
        if (!DataFolder::Ensure(&error)) {
            std::fprintf(stderr, "coinstack: --data-dir %s: %s\n", o.dataDir.c_str(), error.c_str());
            return 2;
        }
    }
    if (o.seed) Random::InitState(*o.seed);
    // Nobody sits at a headless run: links are only remembered (the dump lists them).
    UrlOpener::SetHandler([](const std::string&, std::string&) { return true; });
    // The same script plays the same on any machine: online unless a line says otherwise.
    NetworkReachability::SetOverride(true);
    ScenarioDump::machine() = MachineScrubber::ForRun(o.scriptPath);

    // The game's clock follows the script: frames played and time spent paused, from --clock
    // or the moment the run began, so saves and offline time agree with what the script did.
    // It runs before the scene is built: loading a save measures the time away by it.
    const ScenarioDriver* playing = nullptr;
    const HeadlessClock clock(o.clock,
                              [&playing] { return playing ? playing->gameSeconds() + playing->idleSeconds() : 0.0; });

    // The mix is written from the first frame: the quiet start is part of what a test hears.
    if (!StartAudioOut(o.audioOutPath)) return 2;
    std::unique_ptr<ScenarioHost> host;
    if (Factory()) host = Factory()(o);
    if (!host) {
        auto test = std::make_unique<TestScenarioHost>();
        test->RegisterDumpSections();
        host = std::move(test);
    }

    ScenarioDriver driver(*host, *script);
    playing = &driver;
    RegisterCommonSections(*host, driver, o);
    const ScenarioResult result = driver.Run();
    if (!result.message.empty()) std::fprintf(stderr, "%s\n", result.message.c_str());

    int code = result.exitCode;
    // A failed line still leaves its dump: the state it failed in is what the tester needs.
    if (!o.dumpPath.empty()) {
        if (!ScenarioDump::WriteFile(o.dumpPath, &error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            if (code == 0) code = 1;
        }
    }
    // Sections point into the host's scene, which goes away now.
    ScenarioDump::Clear();
    // The game saves while its scene goes away: that save is stamped on the script's clock too.
    host.reset();
    playing = nullptr;
    if (!FinishAudioOut(o.audioOutPath) && code == 0) code = 1;
    return code;
}
