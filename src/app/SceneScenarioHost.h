// A scenario host over any scene stepped by a frame driver: finds the joystick, the player
// (the object tagged "Player") and the main camera itself; a game only adds what is its own.
#pragma once
#include <functional>
#include <memory>
#include "app/ScenarioHost.h"
#include "platform/Ref.h"

class FrameDriver;
class GameObject;

class SceneScenarioHost : public ScenarioHost {
public:
    // Steps the scene with its own frame driver, tweens included.
    explicit SceneScenarioHost(Scene& scene);
    ~SceneScenarioHost() override;

    Scene& scene() override { return _scene; }
    void StepFrame() override;
    FixedJoystick* joystick() override;
    std::optional<glm::vec3> PlayerPosition() override;
    // The main camera's heading about the vertical axis; 0 without a camera.
    float CameraHeading() override;
    void SetNextAdAnswer(ScenarioAdAnswer answer) override;
    void AdvanceIdleTime(float seconds) override;

    // Where the game hears the script's answer for the next advertisement.
    std::function<void(ScenarioAdAnswer)> onAdAnswer;
    // Where the game hears time passing while the app is paused.
    std::function<void(float)> onIdleTime;

    ScenarioAdAnswer nextAdAnswer() const { return _nextAd; }
    FrameDriver& driver() { return *_driver; }

private:
    Scene& _scene;
    std::unique_ptr<FrameDriver> _driver;
    Ref<FixedJoystick> _joystick;
    Ref<GameObject> _player;
    ScenarioAdAnswer _nextAd = ScenarioAdAnswer::Finished;
};
