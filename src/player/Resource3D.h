// A unit of money or crypto seen in the world: lies in a storage or loose, jumps onto stacks and into buildings.
#pragma once
#include <functional>
#include <optional>
#include <vector>
#include <glm/vec3.hpp>
#include "core/StorableItem.h"
#include "platform/Ref.h"
#include "platform/tween/Tween.h"
#include "player/IStackable.h"
#include "player/JumpSetting.h"

class Chunk;
class Collider;
class PlayerController;
class Resource;
class Rigidbody;

class Resource3D : public StorableItem, public IStackable {
public:
    // Template data.
    Ref<Collider> selfTriggerCollider;
    JumpSetting jumpSetting;
    Ref<Rigidbody> selfRigidbody;
    std::vector<Ref<Collider>> physicsColliders;
    bool isBonus = false;
    // Kind the item turns into on an auto-exchange pick-up; none when it does not convert.
    Resource* ConvertResource = nullptr;

    ~Resource3D() override;

    void Init(Resource* resource, Chunk* chunkSpawnedIn) override;
    Resource* GetResource() const override { return resource; }
    Resource* GetResourceKind() const { return resource; }
    Chunk* GetChunkSpawnedIn() const override { return ChunkSpawnedIn; }
    bool IsBonus() const { return isBonus; }

    // The player picks the item up; an ordinary item hands itself over at once.
    virtual void Pickup(PlayerController* player, const std::function<void(Resource3D*)>& onPickup);

    void SetActivePhysics(bool isActive) override;
    void SetVelocity(float speed) override;
    void SetActiveTrigger(bool isActive);
    void EnableTrigger() { SetActiveTrigger(true); }
    void DisableTrigger() { SetActiveTrigger(false); }
    void SetResourceStatus(ResourceStatus status) override;
    ResourceStatus GetResourceStatus() const override { return _resourceStatus; }
    // Takes the box collider on the item's own object as its pick-up trigger.
    void SetCollider();

    // The one motion of every transfer. A new jump replaces a running one (whose end
    // action then never runs). Returns the height and duration used.
    JumpSetting LocalJumpAlignment(Transform* parent, std::optional<glm::vec3> localPosition,
                                   std::optional<JumpSetting> setting, std::function<void()> onEndMove);
    void LocalJumpAlignment(Transform* parent, std::optional<glm::vec3> localPosition,
                            std::function<void()> onEndMove) override {
        LocalJumpAlignment(parent, localPosition, std::nullopt, std::move(onEndMove));
    }

    // Items of the convert kind worth this one at its room's rate; empty entries when it
    // has no convert kind. The item itself is left as it is.
    std::vector<Resource3D*> GetConvertedResources();

    virtual void Destroy();
    void KillTweeners();
    bool IsJumping() const { return _jumpSequence.IsActive(); }

    // IStackable
    Transform& GetTransform() override;
    void MoveToStackAnimation(Transform& position, std::function<void()> onAnimEnd) override;
    void RemoveFromStackAnimation(Transform& parent, glm::vec3 localPosition, std::function<void()> onAnimEnd) override;

    Chunk* ChunkSpawnedIn = nullptr;

protected:
    Resource* resource = nullptr;
    ResourceStatus _resourceStatus = ResourceStatus::OnFarm;
    Tween _rotateTweener;
    Tween _jumpSequence;
};
