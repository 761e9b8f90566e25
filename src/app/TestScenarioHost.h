// A plain scene for scenario scripts before the game world is hooked in: a walker, targets, a test panel.
#pragma once
#include <memory>
#include "app/SceneScenarioHost.h"
#include "platform/Ref.h"
#include "platform/Scene.h"

class PanelBase;
class Text;

// Holds the scene so it exists before the host that steps it.
struct TestSceneHolder {
    Scene ownedScene;
};

class TestScenarioHost : private TestSceneHolder, public SceneScenarioHost {
public:
    static constexpr float kWalkSpeed = 5.0f;

    TestScenarioHost();
    ~TestScenarioHost() override;

    void SetApplicationPaused(bool paused) override {
        _paused = paused;
        SceneScenarioHost::SetApplicationPaused(paused);
    }
    void AdvanceIdleTime(float seconds) override {
        _idleSeconds += seconds;
        SceneScenarioHost::AdvanceIdleTime(seconds);
    }

    // Registers the "test" dump section describing this scene.
    void RegisterDumpSections();

    int clicks() const { return _clicks; }
    PanelBase* panel() const { return _panel.Get(); }

private:
    Ref<PanelBase> _panel;
    Ref<Text> _counterLabel;
    bool _paused = false;
    float _idleSeconds = 0;
    int _clicks = 0;
};
