/*
 * Drives a scene frame by frame for a scenario and answers its questions about what is there.
 * StepFrame runs the driver and then closes the input frame. The joystick and the player are
 * searched on demand and kept in Refs that are filled again when empty, while the camera is asked
 * for at every call.
 */
#include "app/SceneScenarioHost.h"
#include "platform/Camera.h"
#include "platform/FrameDriver.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/input/FixedJoystick.h"
#include "platform/input/Input.h"
#include "platform/tween/TweenEngine.h"

namespace {

// Depth first, a parent before its children; the first match in that order wins, and null means
// there is none.
GameObject* FindTagged(const Transform& t, const std::string& tag) {
    if (t.gameObject().CompareTag(tag)) return &t.gameObject();
    for (const Transform* child : t.children())
        if (GameObject* g = FindTagged(*child, tag)) return g;
    return nullptr;
}

}  // namespace

SceneScenarioHost::SceneScenarioHost(Scene& scene) : _scene(scene) {
    Input::Reset();
    _driver = std::make_unique<FrameDriver>(_scene);
    _driver->AddFixedHook([](float dt) { TweenEngine::UpdateFixed(dt); });
    _driver->AddFrameHook([](float dt, float unscaled) { TweenEngine::UpdateFrame(dt, unscaled); });
}

// Defaulted here because the header only declares FrameDriver, and unique_ptr needs the full type
// to delete it.
SceneScenarioHost::~SceneScenarioHost() = default;

void SceneScenarioHost::StepFrame() {
    _driver->Step(FrameDelta());
    Input::EndFrame();
}

FixedJoystick* SceneScenarioHost::joystick() {
    // A hidden joystick is still the one to steer (it takes no finger until shown again).
    if (!_joystick) _joystick = _scene.FindObjectOfType<FixedJoystick>(true);
    return _joystick.Get();
}

std::optional<glm::vec3> SceneScenarioHost::PlayerPosition() {
    if (!_player)
        for (GameObject* root : _scene.roots())
            if (GameObject* g = FindTagged(root->transform(), "Player")) {
                _player = g;
                break;
            }
    if (GameObject* p = _player.Get()) return p->transform().position();
    return std::nullopt;
}

float SceneScenarioHost::CameraHeading() {
    const Camera* cam = Camera::main();
    return cam ? cam->transform().eulerAngles().y : 0.0f;
}

void SceneScenarioHost::SetNextAdAnswer(ScenarioAdAnswer answer) {
    // Stored before the callback, so a handler that reads nextAdAnswer() gets the new value.
    _nextAd = answer;
    if (onAdAnswer) onAdAnswer(answer);
}

void SceneScenarioHost::AdvanceIdleTime(float seconds) {
    if (onIdleTime) onIdleTime(seconds);
}
