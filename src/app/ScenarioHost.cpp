/*
 * Supplies the default behaviour behind script commands, and the mapping between ad answers and
 * their script words. Lookups and screenshots use the scene that the subclass provides, while
 * pausing, network state and key presses go to static platform calls.
 */
#include "app/ScenarioHost.h"
#include "app/ScenarioCamera.h"
#include "platform/Application.h"
#include "platform/NetworkReachability.h"
#include "platform/Scene.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"

const char* ScenarioAdAnswerName(ScenarioAdAnswer answer) {
    switch (answer) {
        case ScenarioAdAnswer::Finished: return "finished";
        case ScenarioAdAnswer::Skipped: return "skipped";
        case ScenarioAdAnswer::Failed: return "failed";
        case ScenarioAdAnswer::NoConnection: return "no-connection";
    }
    return "finished";
}

// Compares against the words of ScenarioAdAnswerName, so the spelling is kept in one place. The
// match is exact, and an unknown word gives nothing.
std::optional<ScenarioAdAnswer> ScenarioAdAnswerFromName(const std::string& name) {
    for (ScenarioAdAnswer a : {ScenarioAdAnswer::Finished, ScenarioAdAnswer::Skipped, ScenarioAdAnswer::Failed,
                               ScenarioAdAnswer::NoConnection})
        if (name == ScenarioAdAnswerName(a)) return a;
    return std::nullopt;
}

ScenarioHost::ScenarioHost() = default;
// Defined here because destroying the unique_ptr needs the full ScenarioCamera type, which the
// header only declares.
ScenarioHost::~ScenarioHost() = default;

bool ScenarioHost::Screenshot(const std::string& path, std::string& error) {
    if (!_camera) _camera = std::make_unique<ScenarioCamera>();
    return _camera->Capture(scene(), path, error);
}

Button* ScenarioHost::FindButton(const std::string& path) {
    GameObject* go = scene().Find(path);
    // Null means either no such object or an object without a button; callers that care ask
    // FindObject as well.
    return go ? go->GetComponent<Button>() : nullptr;
}

GameObject* ScenarioHost::FindObject(const std::string& pathOrName) { return scene().Find(pathOrName); }

void ScenarioHost::SetNetwork(bool online) { NetworkReachability::SetOverride(online); }

void ScenarioHost::SetApplicationPaused(bool paused) { Application::Pause(paused); }

void ScenarioHost::PressKey(Key key) { Input::InjectKeyPress(key); }
