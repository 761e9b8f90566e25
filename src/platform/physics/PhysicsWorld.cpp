/*
 * Holds the registered components of one scene and drives their simulation and queries.
 * Registering or unregistering changes the lists and marks them dirty; the next Step, Raycast or
 * SweepCharacter then has PhysicsBodies rebuild what changed. Step simulates before it updates the
 * triggers, so overlaps reflect the new poses. A registry finds the world for a scene, while the
 * layer matrix is shared by all worlds.
 */
#include "platform/physics/PhysicsWorld.h"
#include <algorithm>
#include <cstdint>
#include <map>
#include <vector>
#include <btBulletDynamicsCommon.h>
#include "platform/FrameDriver.h"
#include "platform/Scene.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/CharacterSweep.h"
#include "platform/physics/Collider.h"
#include "platform/physics/CollisionGroups.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/PhysicsBodies.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/TriggerTracker.h"

namespace {
// A local static is created on first use, so the map exists even if a world is made during static
// initialisation.
std::map<const Scene*, PhysicsWorld*>& Registry() {
    static std::map<const Scene*, PhysicsWorld*> r;
    return r;
}

// Bit b of entry a is set when layers a and b ignore each other. IgnoreLayerCollision writes both
// halves, so the order of the arguments does not matter.
std::uint32_t g_ignoreLayers[32] = {};

// A layer outside 0 to 31 is never ignored; the check also keeps the index and the shift within
// range.
bool LayersIgnored(int a, int b) {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return (g_ignoreLayers[a] >> b) & 1u;
}
}  // namespace

struct PhysicsWorld::Impl {
    // In the order they joined: the solver's results and the order of trigger messages depend on it.
    std::vector<Collider*> colliders;
    std::vector<Rigidbody*> bodies;
    std::vector<HingeJoint*> joints;
    PhysicsBodies built;
    TriggerTracker triggers;
    bool dirty = true;
    bool chainsDirty = true;

    // The Bullet objects are rebuilt lazily, at the next step or query after a change.
    void Refresh() {
        if (!dirty) return;
        // The flags are cleared before the rebuild, so a change marked while it runs is kept for
        // the next Refresh.
        dirty = false;
        const bool chains = chainsDirty;
        chainsDirty = false;
        built.Rebuild(colliders, bodies, joints, chains);
    }
};

// A second world for the same scene replaces the first in the registry. Register only fills the
// lists here; the Bullet objects are made at the first Refresh.
PhysicsWorld::PhysicsWorld(Scene& scene) : _scene(&scene), _impl(std::make_unique<Impl>()) {
    Registry()[&scene] = this;
    // Pick up whatever was enabled before the world existed.
    for (Rigidbody* rb : scene.FindObjectsOfType<Rigidbody>())
        if (rb->isActiveAndEnabled()) Register(rb);
    for (Collider* c : scene.FindObjectsOfType<Collider>())
        if (c->isActiveAndEnabled()) Register(c);
    for (HingeJoint* j : scene.FindObjectsOfType<HingeJoint>())
        if (j->isActiveAndEnabled()) Register(j);
}

// The components can outlive the world, so their pointers back to it and to the Bullet bodies are
// cleared before Impl frees them.
PhysicsWorld::~PhysicsWorld() {
    for (Collider* c : _impl->colliders) c->_world = nullptr;
    for (Rigidbody* rb : _impl->bodies) {
        rb->_world = nullptr;
        rb->_body = nullptr;
        rb->_drivenByChain = false;
    }
    for (HingeJoint* j : _impl->joints) j->_world = nullptr;
    auto& reg = Registry();
    auto it = reg.find(_scene);
    // A newer world may have taken over the scene's entry, and that one has to stay.
    if (it != reg.end() && it->second == this) reg.erase(it);
}

void PhysicsWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) return;
    // For layers 3 and 5 this sets or clears bit 5 of entry 3 and bit 3 of entry 5.
    const std::uint32_t a = 1u << layerB, b = 1u << layerA;
    if (ignore) {
        g_ignoreLayers[layerA] |= a;
        g_ignoreLayers[layerB] |= b;
    } else {
        g_ignoreLayers[layerA] &= ~a;
        g_ignoreLayers[layerB] &= ~b;
    }
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layerA, int layerB) { return LayersIgnored(layerA, layerB); }

PhysicsWorld* PhysicsWorld::Of(const Scene& scene) {
    auto& reg = Registry();
    auto it = reg.find(&scene);
    return it == reg.end() ? nullptr : it->second;
}

glm::vec3 PhysicsWorld::gravity() const { return _impl->built.gravity(); }
void PhysicsWorld::SetGravity(const glm::vec3& g) { _impl->built.SetGravity(g); }

void PhysicsWorld::SetSolverIterations(int iterations) {
    _impl->built.world().getSolverInfo().m_numIterations = std::max(iterations, 1);
}
int PhysicsWorld::solverIterations() const { return _impl->built.world().getSolverInfo().m_numIterations; }

std::uint64_t PhysicsWorld::AttachTo(FrameDriver& driver, int order) {
    // The hook holds a plain this pointer, so it must not run after the world is destroyed.
    return driver.AddFixedHook([this](float dt) { Step(dt); }, order);
}

int PhysicsWorld::BodyCount() const { return _impl->built.BodyCount(); }
int PhysicsWorld::OverlapCount() const { return _impl->triggers.OverlapCount(); }

std::vector<Collider*> PhysicsWorld::Touching(const Collider& c) const {
    if (c._world != this) return {};
    return _impl->triggers.Touching(c);
}

// Passing false leaves an earlier request to regroup chains in place. Collider changes use that
// default path, since chains are grouped from hinges and bodies.
void PhysicsWorld::MarkDirty(bool chains) {
    _impl->dirty = true;
    if (chains) _impl->chainsDirty = true;
}

void PhysicsWorld::Register(Collider* c) {
    auto& v = _impl->colliders;
    if (std::find(v.begin(), v.end(), c) != v.end()) return;
    _impl->triggers.Add(c);
    c->_world = this;
    v.push_back(c);
    MarkDirty();
}

void PhysicsWorld::Unregister(Collider* c) {
    auto& v = _impl->colliders;
    auto it = std::find(v.begin(), v.end(), c);
    if (it == v.end()) return;
    v.erase(it);
    c->_world = nullptr;
    // Done at once rather than at the next Refresh, because the collider may be destroyed before
    // then.
    _impl->built.Forget(c);
    MarkDirty();
    // A zone that goes away is left by everything in it.
    _impl->triggers.Remove(c);
}

void PhysicsWorld::Register(Rigidbody* rb) {
    auto& v = _impl->bodies;
    if (std::find(v.begin(), v.end(), rb) != v.end()) return;
    rb->_world = this;
    v.push_back(rb);
    MarkDirty(true);
}

// The Bullet body is freed immediately, so _body must be cleared with it. Colliders that rode on
// it get objects of their own at the next Refresh.
void PhysicsWorld::Unregister(Rigidbody* rb) {
    auto& v = _impl->bodies;
    auto it = std::find(v.begin(), v.end(), rb);
    if (it == v.end()) return;
    v.erase(it);
    _impl->built.RemoveBody(rb);
    rb->_world = nullptr;
    rb->_body = nullptr;
    rb->_drivenByChain = false;
    MarkDirty(true);
}

void PhysicsWorld::Register(HingeJoint* j) {
    auto& v = _impl->joints;
    if (std::find(v.begin(), v.end(), j) != v.end()) return;
    j->_world = this;
    v.push_back(j);
    MarkDirty(true);
}

void PhysicsWorld::Unregister(HingeJoint* j) {
    auto& v = _impl->joints;
    auto it = std::find(v.begin(), v.end(), j);
    if (it == v.end()) return;
    v.erase(it);
    _impl->built.RemoveJoint(j);
    j->_world = nullptr;
    MarkDirty(true);
}

// A step of zero or less is dropped, since Simulate divides by dt.
void PhysicsWorld::Step(float dt) {
    if (dt <= 0) return;
    _impl->Refresh();
    _impl->built.Simulate(dt);
    ++_stepCount;
    _impl->triggers.Update(_impl->built);
}

// The length of direction does not matter, only that it is not almost zero. Refresh brings in
// added and removed components, but moved transforms of existing objects generally reach Bullet in
// Step.
bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit* hit) {
    _impl->Refresh();
    const float len = glm::length(direction);
    if (len < 1e-9f || maxDistance <= 0) return false;
    const glm::vec3 d = direction / len;
    const btVector3 from = Bt(origin), to = Bt(origin + d * maxDistance);
    btCollisionWorld::ClosestRayResultCallback cb(from, to);
    // Bullet needs both filters to agree: the ray hits what would accept a character, and of that
    // only static, dynamic and kinematic objects, so triggers and characters are passed through.
    cb.m_collisionFilterGroup = CollisionGroups::kCharacter;
    cb.m_collisionFilterMask = CollisionGroups::kStatic | CollisionGroups::kDynamic | CollisionGroups::kKinematic;
    _impl->built.world().rayTest(from, to, cb);
    if (!cb.hasHit()) return false;
    if (hit) {
        hit->collider = _impl->built.Resolve(cb.m_collisionObject, -1);
        hit->point = Glm(cb.m_hitPointWorld);
        hit->normal = Glm(cb.m_hitNormalWorld);
        // The fraction runs along the whole ray: 0.25 with a maxDistance of 20 is 5 units.
        hit->distance = cb.m_closestHitFraction * maxDistance;
    }
    return true;
}

// Moves the controller at once, outside the step, and returns the distance actually covered, which
// can differ from motion when something is in the way.
glm::vec3 PhysicsWorld::SweepCharacter(CharacterController& cc, const glm::vec3& motion, bool* grounded,
                                       bool* hitSomething) {
    _impl->Refresh();
    Transform& t = cc.transform();
    const glm::vec3 start = t.position();
    *grounded = false;
    *hitSomething = false;
    PhysicsBodies::Solo* s = _impl->built.SoloOf(&cc);
    // A controller without an object in this world has nothing to sweep, so it moves the full
    // distance unchecked and both flags stay false.
    if (!s || !s->object) {
        t.SetPosition(start + motion);
        return motion;
    }
    CharacterSweep sweep(_impl->built.world(), *s->object);
    const glm::vec3 end = sweep.Walk(cc, start, motion);
    *grounded = sweep.grounded();
    *hitSomething = sweep.hitSomething();
    t.SetPosition(end);
    // Bullet's copy is moved along with the transform, so queries made before the next step find
    // the character at its new place.
    _impl->built.SetSoloPose(*s);
    _impl->built.world().updateSingleAabb(s->object.get());
    return end - start;
}
