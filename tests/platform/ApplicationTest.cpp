/*
 * Checks that pause and quit notices go to active components first and to the static events
 * second, each once per change. Components and event handlers write to one list, so comparing that
 * list checks the order across both.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "platform/Application.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"

namespace {
struct Listener : Component {
    std::vector<std::string>* log;
    explicit Listener(std::vector<std::string>* l) : log(l) {}
    void OnApplicationPause(bool paused) override { log->push_back(paused ? "pause" : "resume"); }
    void OnApplicationQuit() override { log->push_back("quit"); }
};
}  // namespace

TEST(Application, PauseAndQuitReachActiveComponentsThenTheEvents) {
    Application::Reset();
    std::vector<std::string> log;
    Scene scene;
    Scene::SetCurrent(&scene);
    scene.CreateGameObject("On")->AddComponent<Listener>(&log);
    GameObject* off = scene.CreateGameObject("Off");
    off->AddComponent<Listener>(&log);
    // An inactive object's listener shares the list, so any notice sent to it would show up as an
    // extra entry.
    off->SetActive(false);
    Application::OnApplicationPause += [&](bool p) { log.push_back(p ? "event pause" : "event resume"); };
    Application::OnApplicationQuit += [&] { log.push_back("event quit"); };

    Application::Pause(true);
    Application::Pause(true);  // no change, no notice
    Application::Pause(false);
    Application::Quit();
    // A second request must not send the quit notices again.
    Application::Quit();
    EXPECT_TRUE(Application::isQuitRequested());
    EXPECT_EQ(log, (std::vector<std::string>{"pause", "event pause", "resume", "event resume", "quit", "event quit"}));
    Application::Reset();
    // The scene is a local, so the static pointer must not be left aimed at it.
    Scene::SetCurrent(nullptr);
}
