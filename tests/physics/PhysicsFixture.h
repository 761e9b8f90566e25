// A headless scene with a physics world stepped by the fixed-step driver.
#pragma once
#include <memory>
#include "platform/FrameDriver.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"

struct PhysicsScene {
    Scene scene;
    PhysicsWorld world{scene};
    FrameDriver driver{scene};

    PhysicsScene() {
        Scene::SetCurrent(&scene);
        driver.AddFixedHook([this](float dt) { world.Step(dt); });
    }
    // Runs whole physics steps: exactly n of them.
    void Steps(int n) {
        for (int i = 0; i < n; ++i) driver.Step(Time::fixedDeltaTime());
    }
    GameObject* Box(const char* name, glm::vec3 pos, glm::vec3 size, bool trigger = false,
                    const char* tag = "Untagged") {
        GameObject* go = scene.CreateGameObject(name);
        go->tag = tag;
        go->transform().SetPosition(pos);
        auto* c = go->AddComponent<BoxCollider>();
        c->SetSize(size);
        c->SetIsTrigger(trigger);
        return go;
    }
};
