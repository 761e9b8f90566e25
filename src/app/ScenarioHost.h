// What the scenario driver plays against: a scene it can step, inject input into and look at.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <glm/glm.hpp>
#include "platform/input/Key.h"

class Button;
class ScenarioCamera;
class FixedJoystick;
class GameObject;
class Scene;

// The answer the next advertisement gets (the script's "ad" command).
enum class ScenarioAdAnswer { Finished, Skipped, Failed, NoConnection };

const char* ScenarioAdAnswerName(ScenarioAdAnswer answer);
std::optional<ScenarioAdAnswer> ScenarioAdAnswerFromName(const std::string& name);

class ScenarioHost {
public:
    ScenarioHost();
    virtual ~ScenarioHost();

    virtual Scene& scene() = 0;
    // Runs one frame of frameDelta() game seconds (fixed steps, update, late update, destroys).
    virtual void StepFrame() = 0;
    virtual float FrameDelta() const { return 1.0f / 30.0f; }

    // The on-screen joystick scripts steer; null when the scene has none.
    virtual FixedJoystick* joystick() = 0;
    // Where the player stands, for walk-to; nothing when there is no player.
    virtual std::optional<glm::vec3> PlayerPosition() = 0;
    // The camera's heading about the vertical axis in degrees: the joystick's up walks that way.
    virtual float CameraHeading() { return 0.0f; }

    // The button a tap on this object path presses; null when there is none.
    virtual Button* FindButton(const std::string& path);
    // The object walk-to heads for (a path or a bare name).
    virtual GameObject* FindObject(const std::string& pathOrName);

    virtual void SetNextAdAnswer(ScenarioAdAnswer answer) = 0;
    // Whether the device has a network from now on (a headless run starts online).
    virtual void SetNetwork(bool online);
    virtual void PressKey(Key key);

    // The app going to the background and coming back; sends the app's pause notice.
    virtual void SetApplicationPaused(bool paused);
    // Seconds that pass while paused: no frame runs, but the clock the game reads moves on.
    virtual void AdvanceIdleTime(float seconds) { (void)seconds; }

    // Draws the scene as the game window would and writes it as a PNG (the script's
    // "screenshot" command); false with the reason when there is nothing to draw with.
    virtual bool Screenshot(const std::string& path, std::string& error);

private:
    // Opened by the first screenshot only: a run without one needs no video driver.
    std::unique_ptr<ScenarioCamera> _camera;
};
