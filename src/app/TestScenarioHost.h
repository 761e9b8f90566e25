// A plain scene for scenario scripts before the game world is hooked in: a walker, targets, a test panel.
#pragma once
#include <memory>
#include "app/ScenarioHost.h"
#include "platform/Ref.h"
#include "platform/Scene.h"

class FixedJoystick;
class FrameDriver;
class GameObject;
class PanelBase;
class Text;

class TestScenarioHost : public ScenarioHost {
public:
    static constexpr float kWalkSpeed = 5.0f;

    TestScenarioHost();
    ~TestScenarioHost() override;

    Scene& scene() override { return _scene; }
    void StepFrame() override;
    FixedJoystick* joystick() override { return _joystick.Get(); }
    std::optional<glm::vec3> PlayerPosition() override;
    void SetNextAdAnswer(ScenarioAdAnswer answer) override { _nextAd = answer; }
    void SetApplicationPaused(bool paused) override {
        _paused = paused;
        ScenarioHost::SetApplicationPaused(paused);
    }
    void AdvanceIdleTime(float seconds) override { _idleSeconds += seconds; }

    // Registers the "test" dump section describing this scene.
    void RegisterDumpSections();

    int clicks() const { return _clicks; }
    PanelBase* panel() const { return _panel.Get(); }

private:
    Scene _scene;
    std::unique_ptr<FrameDriver> _driver;
    Ref<FixedJoystick> _joystick;
    Ref<GameObject> _player;
    Ref<PanelBase> _panel;
    Ref<Text> _counterLabel;
    ScenarioAdAnswer _nextAd = ScenarioAdAnswer::Finished;
    bool _paused = false;
    float _idleSeconds = 0;
    int _clicks = 0;
};
