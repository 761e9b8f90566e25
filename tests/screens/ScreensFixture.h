// A small headless world for the screen tests: a scene stepped by the frame driver with tweens.
#pragma once
#include <gtest/gtest.h>
#include "platform/FrameDriver.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/tween/TweenEngine.h"

class ScreensFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 30.0f;

    ScreensFixture() : driver(scene) {
        Scene::SetCurrent(&scene);
        TweenEngine::KillAll();
        driver.AddFixedHook([](float dt) { TweenEngine::UpdateFixed(dt); });
        driver.AddFrameHook([](float dt, float unscaled) { TweenEngine::UpdateFrame(dt, unscaled); });
    }
    ~ScreensFixture() override {
        TweenEngine::KillAll();
        Scene::SetCurrent(nullptr);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) driver.Step(kFrame);
    }
    // Frames until at least this much game time has passed.
    void Seconds(float s) { driver.RunFor(s, kFrame); }

    GameObject* Make(const std::string& name, GameObject* parent = nullptr) {
        return scene.CreateGameObject(name, parent ? &parent->transform() : nullptr);
    }

    Scene scene;
    FrameDriver driver;
};
