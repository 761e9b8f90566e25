#include "app/ScenarioHost.h"
#include "platform/Application.h"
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

std::optional<ScenarioAdAnswer> ScenarioAdAnswerFromName(const std::string& name) {
    for (ScenarioAdAnswer a : {ScenarioAdAnswer::Finished, ScenarioAdAnswer::Skipped, ScenarioAdAnswer::Failed,
                               ScenarioAdAnswer::NoConnection})
        if (name == ScenarioAdAnswerName(a)) return a;
    return std::nullopt;
}

Button* ScenarioHost::FindButton(const std::string& path) {
    GameObject* go = scene().Find(path);
    return go ? go->GetComponent<Button>() : nullptr;
}

GameObject* ScenarioHost::FindObject(const std::string& pathOrName) { return scene().Find(pathOrName); }

void ScenarioHost::SetApplicationPaused(bool paused) { Application::Pause(paused); }

void ScenarioHost::PressKey(Key key) { Input::InjectKeyPress(key); }
