/*
 * Moves an item with a jump tween and a rotation tween, and switches its physics and trigger
 * around that motion. Transfers onto and off a stack both go through LocalJumpAlignment, which
 * kills the running tweens before it starts new ones. Destroy and the destructor kill them too, so
 * no tween goes on with a transform that is gone.
 */
#include "player/Resource3D.h"
#include "core/Resource.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/tween/Tweens.h"
#include "world/Chunk.h"

Resource3D::~Resource3D() { KillTweeners(); }

void Resource3D::Init(Resource* resource_, Chunk* chunkSpawnedIn) {
    resource = resource_;
    ChunkSpawnedIn = chunkSpawnedIn;
}

void Resource3D::Pickup(PlayerController*, const std::function<void(Resource3D*)>& onPickup) {
    if (onPickup) onPickup(this);
}

void Resource3D::SetActivePhysics(bool isActive) {
    if (Rigidbody* body = selfRigidbody.Get()) body->SetIsKinematic(!isActive);
    for (const Ref<Collider>& c : physicsColliders)
        if (Collider* collider = c.Get()) collider->SetEnabled(isActive);
}

// Positive speed points down. A kinematic body is left alone, so physics has to be activated
// before this call.
void Resource3D::SetVelocity(float speed) {
    Rigidbody* body = selfRigidbody.Get();
    if (body && !body->isKinematic()) body->SetVelocity(glm::vec3(0.0f, -speed, 0.0f));
}

void Resource3D::SetActiveTrigger(bool isActive) {
    if (Collider* trigger = selfTriggerCollider.Get()) trigger->SetEnabled(isActive);
}

void Resource3D::SetResourceStatus(ResourceStatus status) {
    _resourceStatus = status;
    // The trigger comes back on whatever the new status is, so a caller that wants it off must
    // disable it after setting the status.
    EnableTrigger();
}

void Resource3D::SetCollider() { selfTriggerCollider = gameObject().GetComponent<BoxCollider>(); }

JumpSetting Resource3D::LocalJumpAlignment(Transform* parent, std::optional<glm::vec3> localPosition,
                                           std::optional<JumpSetting> setting, std::function<void()> onEndMove) {
    KillTweeners();
    const JumpSetting used = setting.value_or(jumpSetting);
    if (parent) transform().SetParent(parent, true);
    // The target is local to the parent, so reparenting has to come first. Without a given
    // position the item lands on the parent's origin.
    const glm::vec3 target = localPosition.value_or(glm::vec3(0.0f));
    _jumpSequence = DOLocalJump(transform(), target, used.power, 1, used.duration);
    _jumpSequence.SetEase(Ease::Linear);
    if (onEndMove) _jumpSequence.OnComplete([end = std::move(onEndMove)] { end(); });
    // Turns to zero local rotation in the same time as the jump, so the item lands aligned with
    // its parent.
    _rotateTweener = DOLocalRotate(transform(), glm::vec3(0.0f), used.duration, RotateMode::Fast);
    _rotateTweener.SetEase(Ease::Linear);
    return used;
}

std::vector<Resource3D*> Resource3D::GetConvertedResources() {
    // A rate of 3 gives three entries; no room, or a rate of zero or less, gives an empty list.
    // Entries can be null, so callers must check each one.
    const int n = ChunkSpawnedIn ? ChunkSpawnedIn->GetResourceExchangeRate(resource) : 0;
    std::vector<Resource3D*> items(static_cast<std::size_t>(n > 0 ? n : 0), nullptr);
    if (!ConvertResource) return items;
    for (Resource3D*& item : items) {
        item = ConvertResource->SpawnResource<Resource3D>(transform(), ChunkSpawnedIn);
        // Detached so that the new item does not depend on this one's place in the hierarchy.
        if (item) item->transform().SetParent(nullptr, true);
    }
    return items;
}

void Resource3D::Destroy() {
    KillTweeners();
    scene().Destroy(&gameObject());
}

void Resource3D::KillTweeners() {
    _rotateTweener.Kill();
    _jumpSequence.Kill();
}

Transform& Resource3D::GetTransform() { return transform(); }

void Resource3D::MoveToStackAnimation(Transform& position, std::function<void()> onAnimEnd) {
    SetActivePhysics(false);
    DisableTrigger();
    Take();
    LocalJumpAlignment(&position, std::nullopt, std::nullopt, std::move(onAnimEnd));
}

void Resource3D::RemoveFromStackAnimation(Transform& parent, glm::vec3 localPosition, std::function<void()> onAnimEnd) {
    // Activated first, so the jump is visible even if the item was hidden in the stack.
    gameObject().SetActive(true);
    LocalJumpAlignment(&parent, localPosition, std::nullopt, std::move(onAnimEnd));
}
