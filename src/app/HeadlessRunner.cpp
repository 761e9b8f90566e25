#include "app/HeadlessRunner.h"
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
#include "platform/ui/Button.h"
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
            const char* level = e.level == LogLevel::Error ? "error" : e.level == LogLevel::Warning ? "warning" : "info";
            list.push_back({{"level", level}, {"text", e.text}});
        }
        return list;
    });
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
    ScenarioDump::AddSection("buttons", [&host] {
        nlohmann::json list = nlohmann::json::array();
        for (Button* b : host.scene().FindObjectsOfType<Button>(false))
            list.push_back({{"path", b->gameObject().Path()}, {"pressable", b->IsPressable()}});
        return list;
    });
    ScenarioDump::AddSection("panels", [&host] {
        nlohmann::json list = nlohmann::json::array();
        for (PanelBase* p : host.scene().FindObjectsOfType<PanelBase>(true))
            list.push_back({{"name", p->gameObject().Path()}, {"shown", p->IsShown()}, {"closing", p->IsClosing()}});
        return list;
    });
}

}  // namespace

void SetScenarioHostFactory(ScenarioHostFactory factory) { Factory() = std::move(factory); }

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
    const HeadlessClock clock(o.clock, [&playing] {
        return playing ? playing->gameSeconds() + playing->idleSeconds() : 0.0;
    });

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
    return code;
}
