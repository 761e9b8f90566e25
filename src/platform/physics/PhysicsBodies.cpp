/*
 * Keeps a Bullet world in step with the scene's colliders, rigidbodies and hinges. Rebuild sorts
 * colliders into child shapes of bodies or Solo objects of their own, then makes constraints once
 * both Bullet bodies exist. Simulate steps the spring chains, copies scene poses in, runs Bullet,
 * and writes dynamic poses and hinge angles back. Version numbers and remembered poses decide what
 * is touched, so unchanged objects keep their Bullet state. The order lists hold raw pointers into
 * the entry maps, so Rebuild has to run after components come or go and before the next Simulate.
 */
#include "platform/physics/PhysicsBodies.h"
#include <algorithm>
#include <cmath>
#include <glm/gtx/quaternion.hpp>
#include "platform/GameObject.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/CollisionGroups.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

using namespace CollisionGroups;

namespace {
bool Near(const glm::vec3& a, const glm::vec3& b, float eps = 1e-6f) {
    return std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps && std::fabs(a.z - b.z) <= eps;
}
// Compares components, not rotations: q and -q turn an object the same way but count as different
// here.
bool Near(const glm::quat& a, const glm::quat& b, float eps = 1e-6f) {
    return std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps && std::fabs(a.z - b.z) <= eps &&
           std::fabs(a.w - b.w) <= eps;
}

// Inertia of a body without colliders: a small ball, so it still turns sensibly.
btVector3 DefaultInertia(float mass) { return btVector3(1, 1, 1) * (0.4f * mass * 0.25f * 0.25f); }
}  // namespace

// Bullet's pair filter can run while an object is still being added to the world, so the user
// pointer has to be set before addCollisionObject or addRigidBody. Without a proxy the object
// counts as layer 0.
int PhysicsBodies::LayerFilter::LayerOf(const btBroadphaseProxy* p) {
    auto* obj = static_cast<const btCollisionObject*>(p->m_clientObject);
    auto* proxy = obj ? static_cast<const Proxy*>(obj->getUserPointer()) : nullptr;
    if (!proxy) return 0;
    if (proxy->solo) return proxy->solo->gameObject().layer;
    if (proxy->body) return proxy->body->rb->gameObject().layer;
    return 0;
}

// Both sides must accept each other: if A's mask includes B's group but B's mask leaves out A's,
// there is no pair. The layer matrix can only take pairs away, not add any.
bool PhysicsBodies::LayerFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    const bool collides = (p0->m_collisionFilterGroup & p1->m_collisionFilterMask) != 0 &&
                          (p1->m_collisionFilterGroup & p0->m_collisionFilterMask) != 0;
    return collides && !PhysicsWorld::GetIgnoreLayerCollision(LayerOf(p0), LayerOf(p1));
}

PhysicsBodies::PhysicsBodies() {
    _world.getPairCache()->setOverlapFilterCallback(&_layerFilter);
    _world.setGravity(btVector3(0, -9.81f, 0));
    // Static things are re-boxed only when they move.
    _world.setForceUpdateAllAabbs(false);
}

// The entry maps are declared after _world and so are destroyed before it; whatever the world
// still points to has to be taken out here. Constraints go first because they refer to the bodies.
PhysicsBodies::~PhysicsBodies() {
    for (auto& [j, e] : _jointEntries)
        if (e->constraint) _world.removeConstraint(e->constraint.get());
    for (auto& [rb, b] : _bodyEntries)
        if (b->body && b->inWorld) _world.removeRigidBody(b->body.get());
    for (auto& [c, s] : _solos)
        if (s->object) _world.removeCollisionObject(s->object.get());
    // The filter is destroyed before the world it is installed in.
    _world.getPairCache()->setOverlapFilterCallback(nullptr);
}

glm::vec3 PhysicsBodies::gravity() const { return Glm(_world.getGravity()); }

// Bullet passes a new world gravity on to active bodies only, so the loop also reaches sleeping
// ones. Bodies with gravity switched off keep their zero.
void PhysicsBodies::SetGravity(const glm::vec3& g) {
    _world.setGravity(Bt(g));
    for (auto& [rb, b] : _bodyEntries)
        if (b->body && rb->_useGravity) b->body->setGravity(Bt(g));
}

// dt must be above zero, since velocities and hinge speeds are divided by it. Chains step before
// SyncIn so that the transforms they move reach Bullet's kinematic bodies in the same step.
void PhysicsBodies::Simulate(float dt) {
    for (auto& [rb, b] : _bodyEntries) rb->_body = b->body.get();
    for (SpringChain& ch : _chains) {
        ch.ReadSettings();
        ch.Step(dt, gravity());
    }
    SyncIn(dt);
    // With zero substeps Bullet runs one step of exactly dt, without saving up leftover time or
    // interpolating poses.
    _world.stepSimulation(dt, 0, dt);
    SyncOut();
    for (auto& [j, e] : _jointEntries) {
        if (!e->constraint) continue;
        // The constraint's stored angles date from before the bodies moved, so they are measured
        // again from the new poses.
        e->constraint->calculateTransforms();
        const float deg = glm::degrees(e->constraint->getAngle(0));
        // Degrees per second, taken from the previous angle before it is overwritten: going from
        // 10 to 11 degrees in 0.02 s gives 50.
        j->_angularSpeed = (deg - j->_angle) / dt;
        j->_angle = deg;
    }
}

// The slot is set to null rather than erased, because its index must keep matching the compound's
// child index until the next Rebuild makes a new shape.
void PhysicsBodies::Forget(Collider* c) {
    RemoveSolo(c);
    for (auto& [rb, b] : _bodyEntries)
        for (Collider*& bc : b->colliders)
            if (bc == c) bc = nullptr;
}

PhysicsBodies::Solo* PhysicsBodies::SoloOf(Collider* c) {
    auto it = _solos.find(c);
    return it == _solos.end() ? nullptr : it->second.get();
}

// Returns null for a collider that needs its own object. That includes one whose rigidbody is not
// registered here: it is treated as static until the body joins.
Rigidbody* PhysicsBodies::OwnerOf(Collider* c) const {
    if (c->isTrigger() || dynamic_cast<CharacterController*>(c)) return nullptr;
    Rigidbody* rb = c->attachedRigidbody();
    return Registered(rb) ? rb : nullptr;
}

void PhysicsBodies::RemoveSolo(Collider* c) {
    auto it = _solos.find(c);
    if (it == _solos.end()) return;
    if (it->second->object) _world.removeCollisionObject(it->second->object.get());
    _solos.erase(it);
}

void PhysicsBodies::RemoveJoint(HingeJoint* j) {
    auto it = _jointEntries.find(j);
    if (it == _jointEntries.end()) return;
    if (it->second->constraint) _world.removeConstraint(it->second->constraint.get());
    _jointEntries.erase(it);
}

// A constraint refers to both Bullet bodies, so it has to go before either is freed. The Joint
// entry stays, which lets the next Rebuild make a new constraint. _jointOrder may still list a
// hinge that RemoveJoint already dropped; Find then returns null and the pointer is not followed.
void PhysicsBodies::RemoveConstraintsOf(Body* b) {
    for (HingeJoint* j : _jointOrder)
        if (Joint* e = Find(_jointEntries, j); e && (e->a == b || e->b == b) && e->constraint) {
            _world.removeConstraint(e->constraint.get());
            e->constraint.reset();
            e->a = e->b = nullptr;
            e->version = -1;
        }
}

void PhysicsBodies::RemoveBody(Rigidbody* rb) {
    auto it = _bodyEntries.find(rb);
    if (it == _bodyEntries.end()) return;
    RemoveConstraintsOf(it->second.get());
    if (it->second->body && it->second->inWorld) _world.removeRigidBody(it->second->body.get());
    _bodyEntries.erase(it);
}

// Serves for the first build and for later shape changes. The collision object is reused, but it
// leaves the world first, because group and mask are given to Bullet only when it is added.
void PhysicsBodies::BuildSolo(Solo& s) {
    Collider* c = s.collider;
    if (s.object) _world.removeCollisionObject(s.object.get());
    s.shape.reset(c->CreateShape());
    s.shape->setLocalScaling(Bt(c->transform().lossyScale()));
    if (!s.object) s.object = std::make_unique<btCollisionObject>();
    s.object->setCollisionShape(s.shape.get());
    s.proxy.solo = c;
    s.object->setUserPointer(&s.proxy);
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    int mask = kStaticMask;
    s.group = kStatic;
    if (dynamic_cast<CharacterController*>(c)) {
        flags = btCollisionObject::CF_KINEMATIC_OBJECT;
        s.group = kCharacter;
        mask = kCharacterMask;
    }
    // Tested last so that the trigger settings win over those chosen above. The no-response flag
    // lets Bullet report overlaps without pushing anything apart.
    if (c->isTrigger()) {
        flags = btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE;
        s.group = kTrigger;
        mask = kTriggerMask;
    }
    s.object->setCollisionFlags(flags);
    // Bullet skips a pair when both objects are inactive. Triggers and characters therefore stay
    // awake, so they still meet bodies that have gone to sleep, while static objects cost no box
    // update each step.
    s.object->forceActivationState(s.group == kStatic ? ISLAND_SLEEPING : DISABLE_DEACTIVATION);
    SetSoloPose(s);
    _world.addCollisionObject(s.object.get(), s.group, mask);
    s.version = c->shapeVersion();
}

// Leaves the broadphase box alone: BuildSolo adds the object afterwards, and the other callers
// follow with updateSingleAabb.
void PhysicsBodies::SetSoloPose(Solo& s) {
    Transform& t = s.collider->transform();
    const glm::quat r = t.rotation();
    const glm::vec3 scale = t.lossyScale();
    // The centre is scaled, then rotated, then moved. A centre of (0, 1, 0) with scale (1, 2, 1)
    // and a quarter turn about Z lands 2 units along -X from the object's position.
    const glm::vec3 p = t.position() + r * (s.collider->center() * scale);
    // A walking capsule stays upright whatever way its object faces.
    const glm::quat shapeRot = dynamic_cast<CharacterController*>(s.collider) ? glm::quat(1, 0, 0, 0) : r;
    s.object->setWorldTransform(btTransform(Bt(shapeRot), Bt(p)));
    s.object->setInterpolationWorldTransform(s.object->getWorldTransform());
    if (!Near(Glm(s.shape->getLocalScaling()), scale)) s.shape->setLocalScaling(Bt(scale));
    s.lastMatrix = t.localToWorldMatrix();
}

// Children are added in the order of mine, so colliders, shapes and versions share the compound's
// child index. The compound does not own its children; b.shapes keeps them alive.
// ApplyBodySettings has to follow, as it hands the new shape to the Bullet body.
void PhysicsBodies::BuildBodyShape(Body& b, const std::vector<Collider*>& mine) {
    b.compound = std::make_unique<btCompoundShape>();
    b.shapes.clear();
    b.colliders = mine;
    b.versions.clear();
    Transform& bt = b.rb->transform();
    const glm::vec3 scale = bt.lossyScale();
    const glm::mat4 toBody = glm::inverse(bt.localToWorldMatrix());
    for (Collider* c : mine) {
        std::unique_ptr<btCollisionShape> shape(c->CreateShape());
        Transform& ct = c->transform();
        // Child pose in the body's unscaled frame; the compound's scaling applies the body's scale.
        const glm::vec3 worldCenter = ct.TransformPoint(c->center());
        glm::vec3 local = glm::vec3(toBody * glm::vec4(worldCenter, 1.0f));
        const glm::quat localRot = glm::inverse(bt.rotation()) * ct.rotation();
        // With a body scale of 2, a child of scale 6 gets 3 here, and the compound's own scaling
        // brings it back to 6. The lower bound keeps a zero scale out of the division.
        const glm::vec3 childScale = ct.lossyScale() / glm::max(scale, glm::vec3(1e-6f));
        shape->setLocalScaling(Bt(childScale));
        b.compound->addChildShape(btTransform(Bt(localRot), Bt(local)), shape.get());
        b.shapes.push_back(std::move(shape));
        b.versions.push_back(c->shapeVersion());
    }
    // The lone shape can stand in for the compound only if it has no offset, no rotation and the
    // body's own scale. The absolute value accepts q and -q alike. This has to be settled before
    // the scaling below, which goes to whichever shape is chosen and would change the child's
    // scale.
    b.direct = false;
    if (mine.size() == 1) {
        const btTransform& ct = b.compound->getChildTransform(0);
        const glm::vec3 cs = Glm(b.shapes[0]->getLocalScaling());
        b.direct = ct.getOrigin().length() < 1e-5f && std::fabs(ct.getRotation().getW()) > 1 - 1e-6f &&
                   Near(cs, glm::vec3(1), 1e-5f);
    }
    b.shape()->setLocalScaling(Bt(scale));
    b.lastScale = scale;
}

bool PhysicsBodies::NeedsSolverBody(const Body& b) const {
    if (!b.colliders.empty()) return true;
    return !(b.rb->_drivenByChain || b.rb->_isKinematic);
}

// Brings the Bullet body in line with the component's settings, creating or dropping it as needed.
// A body that already exists keeps its pose and velocity; those are handed over from the component
// only on creation.
void PhysicsBodies::ApplyBodySettings(Body& b) {
    Rigidbody* rb = b.rb;
    const bool kin = rb->_isKinematic || rb->_drivenByChain;
    const bool wantBody = NeedsSolverBody(b) || UsedByConstraint(b);
    // Bullet files a body by group, mask and static or kinematic state when it is added, so it is
    // taken out before these change and added again at the end.
    if (b.body && b.inWorld) {
        _world.removeRigidBody(b.body.get());
        b.inWorld = false;
    }
    // Constraints go before the body they refer to. The state is still recorded, so the next
    // Rebuild does not see a difference and come back here.
    if (!wantBody) {
        RemoveConstraintsOf(&b);
        b.body.reset();
        b.kinematic = kin;
        b.settingsVersion = rb->_settingsVersion;
        return;
    }
    // Bullet reads a mass of 0 as immovable. That suits kinematic bodies, but a dynamic one needs
    // the small minimum to remain movable.
    const float mass = kin ? 0.0f : std::max(rb->_mass, 1e-6f);
    btVector3 inertia(0, 0, 0);
    if (!kin) {
        if (b.compound->getNumChildShapes() > 0) b.shape()->calculateLocalInertia(mass, inertia);
        else inertia = DefaultInertia(mass);
    }
    Transform& t = rb->transform();
    const btTransform pose(Bt(t.rotation()), Bt(t.position()));
    if (!b.body) {
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, b.shape(), inertia);
        info.m_startWorldTransform = pose;
        b.body = std::make_unique<btRigidBody>(info);
        b.body->setLinearVelocity(Bt(rb->_velocity));
        b.body->setAngularVelocity(Bt(rb->_angularVelocity));
        // Remembering the starting pose keeps the first SyncIn from taking it for a placement by
        // hand.
        b.lastParent = t.parent();
        b.lastLocalPos = t.localPosition();
        b.lastLocalRot = t.localRotation();
    } else {
        b.body->setCollisionShape(b.shape());
        b.body->setMassProps(mass, inertia);
        // setMassProps changes the local inertia only; the world-space tensor derived from it has
        // to be refreshed.
        b.body->updateInertiaTensor();
    }
    b.proxy.body = &b;
    b.body->setUserPointer(&b.proxy);
    // Setting a mass of 0 also marks the body static, so the flags are corrected after the mass is
    // set, not before.
    int flags =
        b.body->getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (kin) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    b.body->setCollisionFlags(flags);
    int bodyFlags = b.body->getFlags();
    if (rb->_useGravity) bodyFlags &= ~BT_DISABLE_WORLD_GRAVITY;
    else bodyFlags |= BT_DISABLE_WORLD_GRAVITY;
    b.body->setFlags(bodyFlags);
    // Bullet accepts damping from 0 to 1: a drag of 5 becomes 0.1, and 50 or more becomes 1.
    b.body->setDamping(std::clamp(rb->_drag * 0.02f, 0.0f, 1.0f), std::clamp(rb->_angularDrag * 0.02f, 0.0f, 1.0f));
    const int c = rb->_constraints;
    // A factor of 0 cancels movement along that axis: freezing Y alone gives (1, 0, 1).
    b.body->setLinearFactor(
        btVector3((c & FreezePositionX) ? 0 : 1, (c & FreezePositionY) ? 0 : 1, (c & FreezePositionZ) ? 0 : 1));
    b.body->setAngularFactor(
        btVector3((c & FreezeRotationX) ? 0 : 1, (c & FreezeRotationY) ? 0 : 1, (c & FreezeRotationZ) ? 0 : 1));
    // Bullet sweeps a small sphere once a step's movement exceeds the threshold. A bounding radius
    // of 1 gives a threshold of 0.5 and a sphere of 0.4; a threshold of 0 turns sweeping off.
    if (rb->_continuous) {
        btVector3 center;
        btScalar radius = 0.5f;
        if (b.compound->getNumChildShapes() > 0) b.shape()->getBoundingSphere(center, radius);
        b.body->setCcdMotionThreshold(radius * 0.5f);
        b.body->setCcdSweptSphereRadius(radius * 0.4f);
    } else {
        b.body->setCcdMotionThreshold(0);
    }
    _world.addRigidBody(b.body.get(), kin ? kKinematic : kDynamic, kin ? kKinematicMask : kDynamicMask);
    // The flag above only stops the world from assigning its gravity. A value left from when
    // gravity was on has to be cleared separately.
    if (!rb->_useGravity) b.body->setGravity(btVector3(0, 0, 0));
    // A moving kinematic body does not wake what hangs on it, so hinged bodies never sleep.
    b.body->forceActivationState(kin || UsedByConstraint(b) ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    b.body->activate(true);
    b.inWorld = true;
    b.kinematic = kin;
    // The next SyncIn then writes the pose afresh with zero velocity instead of measuring from an
    // outdated one.
    b.hasPrev = false;
    b.settingsVersion = rb->_settingsVersion;
}

// Has to run before Rebuild compares the bodies, because UsedByConstraint decides there whether a
// body without colliders gets a solver body. A null in the set matches nothing, as each entry has
// its rb set.
void PhysicsBodies::FindConstraintBodies(const std::vector<HingeJoint*>& joints) {
    _constraintBodies.clear();
    for (HingeJoint* j : joints) {
        if (j->_solver != HingeSolver::Constraint) continue;
        _constraintBodies.insert(j->connectedBody());
        _constraintBodies.insert(j->gameObject().GetComponent<Rigidbody>());
    }
}

// The phases depend on each other: body entries must exist before colliders look for an owner, and
// bodies must be up to date before hinges join them. Bodies that left are not searched for here;
// RemoveBody has already erased them.
void PhysicsBodies::Rebuild(const std::vector<Collider*>& colliders, const std::vector<Rigidbody*>& bodies,
                            const std::vector<HingeJoint*>& joints, bool regroupChains) {
    _jointOrder = joints;
    // Drop entries whose component went away.
    for (auto it = _jointEntries.begin(); it != _jointEntries.end();) {
        if (std::find(joints.begin(), joints.end(), it->first) == joints.end()) {
            if (it->second->constraint) _world.removeConstraint(it->second->constraint.get());
            it = _jointEntries.erase(it);
        } else {
            ++it;
        }
    }
    for (Rigidbody* rb : bodies)
        if (!_bodyEntries.count(rb)) {
            auto b = std::make_unique<Body>();
            b->rb = rb;
            b->compound = std::make_unique<btCompoundShape>();
            _bodyEntries.emplace(rb, std::move(b));
        }
    if (regroupChains) {
        _chains = SpringChain::Group(joints, bodies, _chains);
        FindConstraintBodies(joints);
    }

    // Which colliders ride on which body.
    std::map<Rigidbody*, std::vector<Collider*>> owned;
    _soloOrder.clear();
    _bodyOrder.clear();
    for (Collider* c : colliders) {
        if (Rigidbody* rb = OwnerOf(c)) {
            owned[rb].push_back(c);
            // A collider that used to stand alone may now ride on a body, and must not be in the
            // world twice.
            RemoveSolo(c);
        } else {
            auto& s = _solos[c];
            if (!s) {
                s = std::make_unique<Solo>();
                s->collider = c;
            }
            if (s->version != c->shapeVersion()) BuildSolo(*s);
            _soloOrder.push_back(s.get());
        }
    }
    // In the order the bodies joined: the solver's results depend on the order it meets them.
    for (Rigidbody* rb : bodies) {
        auto& b = _bodyEntries[rb];
        _bodyOrder.push_back(b.get());
        std::vector<Collider*>& mine = owned[rb];
        // Order counts as well as membership, since positions are child indices. A body without
        // colliders compares two empty lists and goes on to the settings check.
        bool same = mine.size() == b->colliders.size();
        for (std::size_t i = 0; same && i < mine.size(); ++i)
            same = mine[i] == b->colliders[i] && b->versions[i] == mine[i]->shapeVersion();
        // The kinematic flag covers both causes, so if the component itself is not kinematic, a
        // set flag means a chain drove the body when settings were last applied.
        const bool wasChain = b->kinematic && !rb->_isKinematic;
        // Hinges on a reshaped body are dropped too; the joint loop below builds them again.
        if (!same) {
            RemoveConstraintsOf(b.get());
            BuildBodyShape(*b, mine);
            ApplyBodySettings(*b);
        } else if (b->settingsVersion != rb->_settingsVersion || wasChain != rb->_drivenByChain ||
                   (b->body == nullptr) != !(NeedsSolverBody(*b) || UsedByConstraint(*b))) {
            ApplyBodySettings(*b);
        }
    }
    for (HingeJoint* j : joints) {
        if (j->_solver != HingeSolver::Constraint) {
            RemoveJoint(j);
            continue;
        }
        auto& e = _jointEntries[j];
        if (!e) {
            e = std::make_unique<Joint>();
            e->joint = j;
        }
        Rigidbody* lower = j->gameObject().GetComponent<Rigidbody>();
        Rigidbody* upper = j->connectedBody();
        Body* a = Registered(lower) ? _bodyEntries[lower].get() : nullptr;
        Body* b = Registered(upper) ? _bodyEntries[upper].get() : nullptr;
        // The entry is kept without a constraint, so the hinge is tried again at the next Rebuild,
        // for example once its connected body has registered.
        if (!a || !b || !a->body || !b->body || a == b) {
            if (e->constraint) _world.removeConstraint(e->constraint.get());
            e->constraint.reset();
            continue;
        }
        // The constraint can stay because a Bullet body survives changes of settings; where one is
        // dropped, its constraints were removed first.
        if (e->constraint && e->a == a && e->b == b && e->version == j->_version) continue;
        if (e->constraint) _world.removeConstraint(e->constraint.get());
        BuildConstraint(*e, *a, *b);
    }
}

// Joins the hinge's own body a to the connected body b. Both frames describe the same anchor and
// axis, each as seen from its own body.
void PhysicsBodies::BuildConstraint(Joint& e, Body& a, Body& b) {
    HingeJoint* j = e.joint;
    // The hinge turns about the frame's X axis.
    glm::vec3 axis = glm::length(j->axis()) > 1e-6f ? glm::normalize(j->axis()) : glm::vec3(1, 0, 0);
    const glm::quat toAxis = glm::rotation(glm::vec3(1, 0, 0), axis);
    const btTransform frameA(Bt(toAxis), Bt(j->anchor()));
    // The connected body's frame at rest comes from where it was when connected.
    const btTransform rest = j->_hasRest ? btTransform(Bt(j->_restRotation), Bt(j->_restPosition))
                                         : a.body->getWorldTransform().inverse() * b.body->getWorldTransform();
    // rest is b's pose seen from a. If b rests at (0, 2, 0) and the anchor is (0, 1, 0), with no
    // rotation, the anchor is at (0, -1, 0) seen from b.
    const btTransform frameB = rest.inverse() * frameA;
    e.constraint = std::make_unique<btGeneric6DofSpring2Constraint>(*a.body, *b.body, frameA, frameB, RO_XYZ);
    auto* c = e.constraint.get();
    c->setLinearLowerLimit(btVector3(0, 0, 0));
    c->setLinearUpperLimit(btVector3(0, 0, 0));
    if (j->_useLimits) {
        // Bullet treats a lower limit above the upper one as no limit, so swapped values are put
        // in order first; 30 and -30 would otherwise free the hinge.
        const float lo = glm::radians(std::min(j->_limits.min, j->_limits.max));
        const float hi = glm::radians(std::max(j->_limits.min, j->_limits.max));
        c->setAngularLowerLimit(btVector3(lo, 0, 0));
        c->setAngularUpperLimit(btVector3(hi, 0, 0));
    } else {
        c->setAngularLowerLimit(btVector3(1, 0, 0));
        c->setAngularUpperLimit(btVector3(-1, 0, 0));  // free about the hinge axis
    }
    if (j->_useSpring) {
        // Indices 0 to 2 are the linear axes, so 3 is the turn about the frame's X axis.
        c->enableSpring(3, true);
        c->setStiffness(3, j->_spring.spring);
        c->setDamping(3, j->_spring.damper);
        c->setEquilibriumPoint(3, glm::radians(j->_spring.targetPosition));
    }
    // The second argument turns off collision between the two joined bodies, which may overlap at
    // the hinge.
    _world.addConstraint(c, true);
    e.a = &a;
    e.b = &b;
    e.version = j->_version;
    a.body->activate(true);
    b.body->activate(true);
}

void PhysicsBodies::SyncIn(float dt) {
    for (Solo* s : _soloOrder) {
        if (!s->object) continue;
        Collider* c = s->collider;
        const glm::mat4& m = c->transform().localToWorldMatrix();
        // An exact comparison, so even the smallest change of the matrix is passed on.
        if (m == s->lastMatrix) continue;
        SetSoloPose(*s);
        _world.updateSingleAabb(s->object.get());
    }
    for (Body* b : _bodyOrder) {
        if (!b->body) continue;
        Transform& t = b->rb->transform();
        const glm::vec3 scale = t.lossyScale();
        if (!Near(scale, b->lastScale, 1e-5f)) {
            b->shape()->setLocalScaling(Bt(scale));
            b->lastScale = scale;
            _world.updateSingleAabb(b->body.get());
        }
        if (b->kinematic) {
            const glm::vec3 p = t.position();
            const glm::quat q = t.rotation();
            const btTransform pose(Bt(q), Bt(p));
            if (b->hasPrev && dt > 0) {
                // Velocity comes from the change since the last step: 0.1 units in 0.02 s is 5
                // units per second.
                b->body->setLinearVelocity(Bt((p - b->prevPos) / dt));
                const glm::quat dq = q * glm::inverse(b->prevRot);
                const float ang = glm::angle(dq);
                const glm::vec3 ax = glm::axis(dq);
                // The angle can come out between 0 and a full turn, so anything over half a turn
                // is taken the short way round: 350 degrees becomes -10. Tiny or non-finite angles
                // give no spin.
                b->body->setAngularVelocity(
                    std::isfinite(ang) && ang > 1e-6f
                        ? Bt(ax * (ang > glm::pi<float>() ? ang - 2 * glm::pi<float>() : ang) / dt)
                        : btVector3(0, 0, 0));
            } else {
                b->body->setLinearVelocity(btVector3(0, 0, 0));
                b->body->setAngularVelocity(btVector3(0, 0, 0));
            }
            if (!b->hasPrev || !Near(p, b->prevPos) || !Near(q, b->prevRot)) {
                b->body->setWorldTransform(pose);
                b->body->setInterpolationWorldTransform(pose);
                _world.updateSingleAabb(b->body.get());
            }
            b->prevPos = p;
            b->prevRot = q;
            b->hasPrev = true;
            continue;
        }
        // A dynamic body follows its transform only when someone placed it: its local pose or
        // parent changed. A moving parent does not drag it along.
        if (t.parent() != b->lastParent || !Near(t.localPosition(), b->lastLocalPos, 1e-5f) ||
            !Near(t.localRotation(), b->lastLocalRot, 1e-5f)) {
            const btTransform pose(Bt(t.rotation()), Bt(t.position()));
            b->body->setWorldTransform(pose);
            b->body->setInterpolationWorldTransform(pose);
            // A sleeping body would otherwise hang where it was put, as neither gravity nor
            // contacts would be worked out for it.
            b->body->activate(true);
            _world.updateSingleAabb(b->body.get());
            b->lastParent = t.parent();
            b->lastLocalPos = t.localPosition();
            b->lastLocalRot = t.localRotation();
        }
    }
}

void PhysicsBodies::SyncOut() {
    // In join order: where one body's object is nested under another's, which pose is
    // written first decides where the child ends up.
    for (Body* b : _bodyOrder) {
        // Kinematic bodies take their pose from the transform, so nothing is written back.
        // Sleeping ones have not moved.
        if (!b->body || b->kinematic) continue;
        if (!b->body->isActive()) continue;
        const btTransform& w = b->body->getWorldTransform();
        Rigidbody* rb = b->rb;
        Transform& t = rb->transform();
        t.SetPosition(Glm(w.getOrigin()));
        t.SetRotation(Glm(w.getRotation()));
        rb->_velocity = Glm(b->body->getLinearVelocity());
        rb->_angularVelocity = Glm(b->body->getAngularVelocity());
        // Recorded after the write, so the next SyncIn does not take Bullet's own result for a
        // placement by hand.
        b->lastParent = t.parent();
        b->lastLocalPos = t.localPosition();
        b->lastLocalRot = t.localRotation();
    }
}
