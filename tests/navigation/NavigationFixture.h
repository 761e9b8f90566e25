// A headless scene with a navigation mesh updated once a frame by the fixed-step driver.
#pragma once
#include <memory>
#include "platform/FrameDriver.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Transform.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshObstacle.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/physics/BoxCollider.h"

struct NavScene {
    Scene scene;
    NavMesh nav{scene};
    FrameDriver driver{scene};

    NavScene() {
        Scene::SetCurrent(&scene);
        nav.AttachTo(driver);
    }
    // A floor slab whose top is at y = 0.
    GameObject* Floor(glm::vec3 center, glm::vec2 size) {
        GameObject* go = scene.CreateGameObject("Floor");
        go->transform().SetPosition(center + glm::vec3(0, -0.5f, 0));
        go->AddComponent<BoxCollider>()->SetSize({size.x, 1.0f, size.y});
        go->AddComponent<NavMeshSurface>();
        return go;
    }
    // A solid box standing on the floor.
    GameObject* Block(const char* name, glm::vec3 center, glm::vec3 size, float yawDegrees = 0) {
        GameObject* go = scene.CreateGameObject(name);
        go->transform().SetPosition(center);
        go->transform().SetEulerAngles({0, yawDegrees, 0});
        go->AddComponent<BoxCollider>()->SetSize(size);
        go->AddComponent<NavMeshObstacle>();
        return go;
    }
    // Walls around a floor of the given size centred at the origin.
    void Walls(glm::vec2 size) {
        const float hx = size.x * 0.5f, hz = size.y * 0.5f;
        Block("WallN", {0, 1, hz + 0.25f}, {size.x + 1, 2, 0.5f});
        Block("WallS", {0, 1, -hz - 0.25f}, {size.x + 1, 2, 0.5f});
        Block("WallE", {hx + 0.25f, 1, 0}, {0.5f, 2, size.y + 1});
        Block("WallW", {-hx - 0.25f, 1, 0}, {0.5f, 2, size.y + 1});
    }
    NavMeshAgent* Agent(const char* name, glm::vec3 at, float speed = 3.0f) {
        GameObject* go = scene.CreateGameObject(name);
        go->transform().SetPosition(at);
        auto* a = go->AddComponent<NavMeshAgent>();
        a->speed = speed;
        a->acceleration = 50.0f;
        return a;
    }
    void Seconds(float s) { driver.RunFor(s); }
    // Length of the way along its corners.
    static float Length(glm::vec3 from, const std::vector<glm::vec3>& corners) {
        float d = 0;
        for (const glm::vec3& c : corners) {
            d += glm::length(c - from);
            from = c;
        }
        return d;
    }
    static float Flat(glm::vec3 a, glm::vec3 b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }
};
