/*
 * Keeps a collider's registration in step with its life: enabling registers it with the scene's
 * PhysicsWorld, disabling or destroying it unregisters it. Shape setters end in ShapeChanged,
 * which raises the version and marks the world dirty.
 */
#include "platform/physics/Collider.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

Collider::~Collider() {
    if (_world) _world->Unregister(this);
}

void Collider::SetIsTrigger(bool value) {
    if (_isTrigger == value) return;
    _isTrigger = value;
    ShapeChanged();
}

void Collider::SetCenter(const glm::vec3& c) {
    _center = c;
    ShapeChanged();
}

Rigidbody* Collider::attachedRigidbody() const { return gameObject().GetComponentInParent<Rigidbody>(); }

void Collider::ShapeChanged() {
    // Counted even without a world, so changes made before registration still show in the version.
    ++_shapeVersion;
    if (_world) _world->MarkDirty();
}

void Collider::OnEnable() {
    if (PhysicsWorld* w = PhysicsWorld::Of(scene())) w->Register(this);
}

void Collider::OnDisable() {
    if (_world) _world->Unregister(this);
}
