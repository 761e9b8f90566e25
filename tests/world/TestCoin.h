// A resource item for tests: lands after a fixed flight time, records its status and physics.
#pragma once
#include <optional>
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/tween/Tweens.h"
#include "core/StorableItem.h"

namespace world_test {

// Stands in for a real resource item by storing what it is told in public fields that a test can
// read back. Only a jump takes time: LocalJumpAlignment starts a timed sequence, whose callback
// places the coin, sets landed and then runs the caller's callback. Both live in members, so a
// coin has one flight at a time.
class TestCoin : public StorableItem {
public:
    static inline float flightTime = 0.3f;

    Resource* kind = nullptr;
    Chunk* chunk = nullptr;
    bool physics = false;
    float velocity = 0.0f;
    std::optional<ResourceStatus> status;
    int jumps = 0;
    bool landed = false;
    Sequence flight;

    ~TestCoin() override { flight.Kill(); }

    void Init(Resource* resource, Chunk* chunkSpawnedIn) override {
        kind = resource;
        chunk = chunkSpawnedIn;
    }
    Resource* GetResource() const override { return kind; }
    Chunk* GetChunkSpawnedIn() const override { return chunk; }
    void SetActivePhysics(bool isActive) override { physics = isActive; }
    void SetVelocity(float speed) override { velocity = speed; }
    void SetResourceStatus(ResourceStatus s) override { status = s; }
    // Reads as OnFarm until a status is set; the public field stays empty, so the two cases can be
    // told apart.
    ResourceStatus GetResourceStatus() const override { return status.value_or(ResourceStatus::OnFarm); }
    void LocalJumpAlignment(Transform* parent, std::optional<glm::vec3> localPosition,
                            std::function<void()> onEndMove) override {
        ++jumps;
        landed = false;
        // Stops an unfinished flight, whose callback would otherwise run the new end too early.
        // With 0.3 s flights, a second jump at 0.2 s lands at 0.5 s, and the first jump's
        // onEndMove is dropped.
        flight.Kill();
        if (parent) transform().SetParent(parent, true);
        const glm::vec3 target = localPosition.value_or(glm::vec3(0.0f));
        end = std::move(onEndMove);
        flight = Tweens::Sequence();
        flight.AppendInterval(flightTime)
            .AppendCallback([this, target] {
                transform().SetLocalPosition(target);
                landed = true;
                // Moved out before the call, so the callback can start another jump and refill
                // end.
                if (auto cb = std::move(end)) cb();
            })
            .SetLink(*this);
    }

private:
    std::function<void()> end;
};

// The template of a test coin: an object with the coin component.
inline Template CoinTemplate() {
    return [](Scene& scene, Transform* parent) {
        GameObject* go = scene.CreateGameObject("Coin", parent);
        go->AddComponent<TestCoin>();
        return go;
    };
}

}  // namespace world_test
