// A headless world for the world, production and bootstrap tests: scene, fixed-step driver, tweens, a buyer.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include "core/Resource.h"
#include "platform/FrameDriver.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/tween/TweenEngine.h"
#include "world/IBuyer.h"

namespace world_test {

// Frames of exactly one physics step, so every wait lands on the step grid.
constexpr float kFrame = 0.02f;

class World {
public:
    World() : driver(scene) {
        Scene::SetCurrent(&scene);
        TweenEngine::KillAll();
        driver.AddFixedHook([](float dt) { TweenEngine::UpdateFixed(dt); });
        driver.AddFrameHook([](float dt, float udt) { TweenEngine::UpdateFrame(dt, udt); });
    }
    ~World() {
        TweenEngine::KillAll();
        Scene::SetCurrent(nullptr);
    }
    void Frames(int n) { driver.Run(n, kFrame); }
    void Seconds(float s) { driver.Run(static_cast<int>(s / kFrame + 0.5f), kFrame); }

    Scene scene;
    FrameDriver driver;
};

// A player stand-in: a wallet of counts per kind, a still/moving flag, the head bar's actions.
class TestBuyer : public Component, public IBuyer {
public:
    std::map<Resource*, int> wallet;
    bool moving = false;
    float minTime = 0.1f;
    float maxTime = 1.0f;
    // Game time of every unit spent, and where it was sent.
    std::vector<float> spendTimes;
    int progressStarts = 0;
    int progressEmpties = 0;
    std::function<void()> pendingFill;

    int GetCount(Resource* kind) const override {
        auto it = wallet.find(kind);
        return it == wallet.end() ? 0 : it->second;
    }
    IStackable* SpendMoney(Resource* resource, Transform*, glm::vec3, std::function<void(IStackable*)> onEndMove, int,
                           bool) override {
        wallet[resource] -= 1;
        spendTimes.push_back(Time::time());
        if (onEndMove) onEndMove(nullptr);
        return nullptr;
    }
    bool IsMove() const override { return moving; }
    float MinSpendMoneyTime() const override { return minTime; }
    float MaxSpendMoneyTime() const override { return maxTime; }
    void FillProgress(std::function<void()> onEndFill, std::function<void()>) override {
        ++progressStarts;
        pendingFill = std::move(onEndFill);
    }
    void EmptyProgress() override {
        ++progressEmpties;
        pendingFill = nullptr;
    }
    // The bar reaches full.
    void CompleteFill() {
        if (auto fill = std::move(pendingFill)) fill();
    }
};

// A player object tagged "Player" with a trigger collider and the buyer on it.
struct PlayerRig {
    GameObject* object;
    BoxCollider* collider;
    TestBuyer* buyer;
};
inline PlayerRig MakePlayer(Scene& scene) {
    GameObject* go = scene.CreateGameObject("Player");
    go->tag = "Player";
    auto* collider = go->AddComponent<BoxCollider>();
    collider->SetIsTrigger(true);
    auto* buyer = go->AddComponent<TestBuyer>();
    return {go, collider, buyer};
}

}  // namespace world_test
