#include "platform/physics/PhysicsWorld.h"
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <unordered_map>
#include <unordered_set>
#include <vector>
#include <btBulletDynamicsCommon.h>
#include <glm/gtx/quaternion.hpp>
#include "platform/FrameDriver.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/Scene.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SpringChain.h"

namespace {
// Collision groups. Set explicitly: the defaults would put kinematic bodies in the static group,
// where they would never meet static trigger zones.
constexpr int kStatic = 1, kDynamic = 2, kKinematic = 4, kTrigger = 8, kCharacter = 16;
constexpr int kStaticMask = kDynamic | kCharacter;
constexpr int kDynamicMask = kStatic | kDynamic | kKinematic | kTrigger | kCharacter;
constexpr int kKinematicMask = kDynamic | kTrigger | kCharacter;
constexpr int kTriggerMask = kDynamic | kKinematic | kTrigger | kCharacter;
// The walking capsule meets bodies and zones in the world; walls and floors only through its probe.
constexpr int kCharacterMask = kDynamic | kTrigger;
// What a walking capsule is stopped by.
constexpr int kProbeMask = kStatic | kKinematic;

std::map<const Scene*, PhysicsWorld*>& Registry() {
    static std::map<const Scene*, PhysicsWorld*> r;
    return r;
}

btVector3 Bt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
btQuaternion Bt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
glm::vec3 Glm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
glm::quat Glm(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }

bool Near(const glm::vec3& a, const glm::vec3& b, float eps = 1e-6f) {
    return std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps && std::fabs(a.z - b.z) <= eps;
}
bool Near(const glm::quat& a, const glm::quat& b, float eps = 1e-6f) {
    return std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps && std::fabs(a.z - b.z) <= eps &&
           std::fabs(a.w - b.w) <= eps;
}

// Inertia of a body without colliders: a small ball, so it still turns sensibly.
btVector3 DefaultInertia(float mass) { return btVector3(1, 1, 1) * (0.4f * mass * 0.25f * 0.25f); }

std::uint32_t g_ignoreLayers[32] = {};

bool LayersIgnored(int a, int b) {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return (g_ignoreLayers[a] >> b) & 1u;
}

using PairKey = std::pair<unsigned long long, unsigned long long>;
PairKey MakeKey(unsigned long long a, unsigned long long b) { return a < b ? PairKey{a, b} : PairKey{b, a}; }
}  // namespace

struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};

    struct Body;
    // What a collision object stands for: one collider, or a body and its colliders.
    struct Proxy {
        Collider* solo = nullptr;
        Body* body = nullptr;
    };
    // A collider with a collision object of its own (static, trigger or walking capsule).
    struct Solo {
        Collider* collider = nullptr;
        std::unique_ptr<btCollisionShape> shape;
        std::unique_ptr<btCollisionObject> object;
        Proxy proxy;
        glm::mat4 lastMatrix{0.0f};
        int version = -1;
        int group = 0;
    };
    struct Body {
        Rigidbody* rb = nullptr;
        std::unique_ptr<btCompoundShape> compound;
        std::vector<std::unique_ptr<btCollisionShape>> shapes;
        // One centred collider is used as the body's shape itself: continuous collision needs a convex shape.
        bool direct = false;
        btCollisionShape* shape() const { return direct ? shapes.front().get() : compound.get(); }
        std::vector<Collider*> colliders;   // compound child index -> collider (null once gone)
        std::vector<int> versions;
        std::unique_ptr<btRigidBody> body;  // absent for bodies only a spring chain moves
        Proxy proxy;
        int settingsVersion = -1;
        bool kinematic = false;
        bool inWorld = false;
        glm::vec3 lastLocalPos{0.0f};
        glm::quat lastLocalRot{1, 0, 0, 0};
        glm::vec3 lastScale{1.0f};
        Transform* lastParent = nullptr;
        glm::vec3 prevPos{0.0f};
        glm::quat prevRot{1, 0, 0, 0};
        bool hasPrev = false;
    };
    struct Joint {
        HingeJoint* joint = nullptr;
        std::unique_ptr<btGeneric6DofSpring2Constraint> constraint;
        Body* a = nullptr;
        Body* b = nullptr;
        int version = -1;
    };

    std::vector<Collider*> colliders;
    std::vector<Rigidbody*> bodies;
    std::vector<HingeJoint*> joints;
    std::unordered_map<unsigned long long, Collider*> byId;
    // Looked up by component; anything whose order reaches Bullet (moving boxes, removing
    // constraints, writing poses back) walks the join order instead, since addresses, and so
    // these maps' order, differ from run to run.
    std::map<Collider*, std::unique_ptr<Solo>> solos;
    std::map<Rigidbody*, std::unique_ptr<Body>> bodyEntries;
    std::map<HingeJoint*, std::unique_ptr<Joint>> jointEntries;
    // The entries above in join order, made by each rebuild (a step rebuilds first when dirty).
    std::vector<Solo*> soloOrder;
    std::vector<Body*> bodyOrder;
    std::vector<SpringChain> chains;
    std::vector<PairKey> overlaps;  // sorted
    std::vector<PairKey> scratch;
    bool dirty = true;
    bool chainsDirty = true;
    unsigned long long nextId = 1;
    int gravityVersion = 0;

    // Groups and masks first, then the layer matrix.
    struct LayerFilter : btOverlapFilterCallback {
        static int LayerOf(const btBroadphaseProxy* p) {
            auto* obj = static_cast<const btCollisionObject*>(p->m_clientObject);
            auto* proxy = obj ? static_cast<const Proxy*>(obj->getUserPointer()) : nullptr;
            if (!proxy) return 0;
            if (proxy->solo) return proxy->solo->gameObject().layer;
            if (proxy->body) return proxy->body->rb->gameObject().layer;
            return 0;
        }
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
            const bool collides = (p0->m_collisionFilterGroup & p1->m_collisionFilterMask) != 0 &&
                                  (p1->m_collisionFilterGroup & p0->m_collisionFilterMask) != 0;
            return collides && !LayersIgnored(LayerOf(p0), LayerOf(p1));
        }
    } layerFilter;

    Impl() {
        world.getPairCache()->setOverlapFilterCallback(&layerFilter);
        world.setGravity(btVector3(0, -9.81f, 0));
        // Static things are re-boxed only when they move.
        world.setForceUpdateAllAabbs(false);
    }
    ~Impl() {
        for (auto& [j, e] : jointEntries)
            if (e->constraint) world.removeConstraint(e->constraint.get());
        for (auto& [rb, b] : bodyEntries)
            if (b->body && b->inWorld) world.removeRigidBody(b->body.get());
        for (auto& [c, s] : solos)
            if (s->object) world.removeCollisionObject(s->object.get());
        // The filter is destroyed before the world it is installed in.
        world.getPairCache()->setOverlapFilterCallback(nullptr);
    }

    // --- building -----------------------------------------------------------------------------

    bool Registered(Rigidbody* rb) const { return rb && bodyEntries.count(rb); }

    Rigidbody* OwnerOf(Collider* c) const {
        if (c->isTrigger() || dynamic_cast<CharacterController*>(c)) return nullptr;
        Rigidbody* rb = c->attachedRigidbody();
        return Registered(rb) ? rb : nullptr;
    }

    void RemoveSolo(Collider* c) {
        auto it = solos.find(c);
        if (it == solos.end()) return;
        if (it->second->object) world.removeCollisionObject(it->second->object.get());
        solos.erase(it);
    }

    void RemoveJoint(HingeJoint* j) {
        auto it = jointEntries.find(j);
        if (it == jointEntries.end()) return;
        if (it->second->constraint) world.removeConstraint(it->second->constraint.get());
        jointEntries.erase(it);
    }

    template <class Key, class Entry>
    static Entry* Find(const std::map<Key*, std::unique_ptr<Entry>>& entries, Key* key) {
        auto it = entries.find(key);
        return it == entries.end() ? nullptr : it->second.get();
    }

    void RemoveConstraintsOf(Body* b) {
        for (HingeJoint* j : joints)
            if (Joint* e = Find(jointEntries, j); e && (e->a == b || e->b == b) && e->constraint) {
                world.removeConstraint(e->constraint.get());
                e->constraint.reset();
                e->a = e->b = nullptr;
                e->version = -1;
            }
    }

    void RemoveBody(Rigidbody* rb) {
        auto it = bodyEntries.find(rb);
        if (it == bodyEntries.end()) return;
        RemoveConstraintsOf(it->second.get());
        if (it->second->body && it->second->inWorld) world.removeRigidBody(it->second->body.get());
        bodyEntries.erase(it);
    }

    void BuildSolo(Solo& s) {
        Collider* c = s.collider;
        if (s.object) world.removeCollisionObject(s.object.get());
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
        if (c->isTrigger()) {
            flags = btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE;
            s.group = kTrigger;
            mask = kTriggerMask;
        }
        s.object->setCollisionFlags(flags);
        s.object->forceActivationState(s.group == kStatic ? ISLAND_SLEEPING : DISABLE_DEACTIVATION);
        SetSoloPose(s);
        world.addCollisionObject(s.object.get(), s.group, mask);
        s.version = c->shapeVersion();
    }

    void SetSoloPose(Solo& s) {
        Transform& t = s.collider->transform();
        const glm::quat r = t.rotation();
        const glm::vec3 scale = t.lossyScale();
        const glm::vec3 p = t.position() + r * (s.collider->center() * scale);
        // A walking capsule stays upright whatever way its object faces.
        const glm::quat shapeRot = dynamic_cast<CharacterController*>(s.collider) ? glm::quat(1, 0, 0, 0) : r;
        s.object->setWorldTransform(btTransform(Bt(shapeRot), Bt(p)));
        s.object->setInterpolationWorldTransform(s.object->getWorldTransform());
        if (!Near(Glm(s.shape->getLocalScaling()), scale)) s.shape->setLocalScaling(Bt(scale));
        s.lastMatrix = t.localToWorldMatrix();
    }

    void BuildBodyShape(Body& b, const std::vector<Collider*>& mine) {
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
            const glm::vec3 childScale = ct.lossyScale() / glm::max(scale, glm::vec3(1e-6f));
            shape->setLocalScaling(Bt(childScale));
            b.compound->addChildShape(btTransform(Bt(localRot), Bt(local)), shape.get());
            b.shapes.push_back(std::move(shape));
            b.versions.push_back(c->shapeVersion());
        }
        b.direct = false;
        if (mine.size() == 1) {
            const btTransform& ct = b.compound->getChildTransform(0);
            const glm::vec3 cs = Glm(b.shapes[0]->getLocalScaling());
            b.direct = ct.getOrigin().length() < 1e-5f && std::fabs(ct.getRotation().getW()) > 1 - 1e-6f && Near(cs, glm::vec3(1), 1e-5f);
        }
        b.shape()->setLocalScaling(Bt(scale));
        b.lastScale = scale;
    }

    // A body with nothing to collide that is moved by its transform or a spring chain needs no solver body.
    bool NeedsSolverBody(const Body& b) const {
        if (!b.colliders.empty()) return true;
        return !(b.rb->_drivenByChain || b.rb->_isKinematic);
    }

    void ApplyBodySettings(Body& b) {
        Rigidbody* rb = b.rb;
        const bool kin = rb->_isKinematic || rb->_drivenByChain;
        const bool wantBody = NeedsSolverBody(b) || UsedByConstraint(b);
        if (b.body && b.inWorld) {
            world.removeRigidBody(b.body.get());
            b.inWorld = false;
        }
        if (!wantBody) {
            RemoveConstraintsOf(&b);
            b.body.reset();
            b.kinematic = kin;
            b.settingsVersion = rb->_settingsVersion;
            return;
        }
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
            b.lastParent = t.parent();
            b.lastLocalPos = t.localPosition();
            b.lastLocalRot = t.localRotation();
        } else {
            b.body->setCollisionShape(b.shape());
            b.body->setMassProps(mass, inertia);
            b.body->updateInertiaTensor();
        }
        b.proxy.body = &b;
        b.body->setUserPointer(&b.proxy);
        int flags = b.body->getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
        if (kin) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        b.body->setCollisionFlags(flags);
        int bodyFlags = b.body->getFlags();
        if (rb->_useGravity) bodyFlags &= ~BT_DISABLE_WORLD_GRAVITY;
        else bodyFlags |= BT_DISABLE_WORLD_GRAVITY;
        b.body->setFlags(bodyFlags);
        b.body->setDamping(std::clamp(rb->_drag * 0.02f, 0.0f, 1.0f), std::clamp(rb->_angularDrag * 0.02f, 0.0f, 1.0f));
        const int c = rb->_constraints;
        b.body->setLinearFactor(btVector3((c & FreezePositionX) ? 0 : 1, (c & FreezePositionY) ? 0 : 1, (c & FreezePositionZ) ? 0 : 1));
        b.body->setAngularFactor(btVector3((c & FreezeRotationX) ? 0 : 1, (c & FreezeRotationY) ? 0 : 1, (c & FreezeRotationZ) ? 0 : 1));
        if (rb->_continuous) {
            btVector3 center;
            btScalar radius = 0.5f;
            if (b.compound->getNumChildShapes() > 0) b.shape()->getBoundingSphere(center, radius);
            b.body->setCcdMotionThreshold(radius * 0.5f);
            b.body->setCcdSweptSphereRadius(radius * 0.4f);
        } else {
            b.body->setCcdMotionThreshold(0);
        }
        world.addRigidBody(b.body.get(), kin ? kKinematic : kDynamic, kin ? kKinematicMask : kDynamicMask);
        if (!rb->_useGravity) b.body->setGravity(btVector3(0, 0, 0));
        // A moving kinematic body does not wake what hangs on it, so hinged bodies never sleep.
        b.body->forceActivationState(kin || UsedByConstraint(b) ? DISABLE_DEACTIVATION : ACTIVE_TAG);
        b.body->activate(true);
        b.inWorld = true;
        b.kinematic = kin;
        b.hasPrev = false;
        b.settingsVersion = rb->_settingsVersion;
    }

    // Bodies that a rigid-body hinge holds need a solver body even when nothing else does.
    std::unordered_set<const Rigidbody*> constraintBodies;
    void FindConstraintBodies() {
        constraintBodies.clear();
        for (HingeJoint* j : joints) {
            if (j->_solver != HingeSolver::Constraint) continue;
            constraintBodies.insert(j->connectedBody());
            constraintBodies.insert(j->gameObject().GetComponent<Rigidbody>());
        }
    }
    bool UsedByConstraint(const Body& b) const { return constraintBodies.count(b.rb) > 0; }

    void BuildChains() {
        // Spring-chain hinges: lower body -> joint; a chain starts where the lower body hangs on no chain.
        std::map<Rigidbody*, HingeJoint*> byLower;
        std::unordered_set<Rigidbody*> uppers;
        for (HingeJoint* j : joints) {
            if (j->_solver != HingeSolver::SpringChain) continue;
            Rigidbody* lower = j->gameObject().GetComponent<Rigidbody>();
            Rigidbody* upper = j->connectedBody();
            if (!Registered(lower) || !Registered(upper) || lower == upper) continue;
            if (!byLower.emplace(lower, j).second) continue;
            uppers.insert(upper);
        }
        // Keep the motion history of chains that survive the rebuild.
        std::vector<SpringChain> old = std::move(chains);
        chains.clear();
        for (auto& [rb, b] : bodyEntries) rb->_drivenByChain = false;
        for (HingeJoint* j : joints) {
            if (j->_solver != HingeSolver::SpringChain) continue;
            Rigidbody* lower = j->gameObject().GetComponent<Rigidbody>();
            auto it = byLower.find(lower);
            if (it == byLower.end() || it->second != j || uppers.count(lower)) continue;
            SpringChain chain;
            chain.base = lower;
            std::unordered_set<Rigidbody*> seen{lower};
            Rigidbody* cur = lower;
            while (true) {
                auto jt = byLower.find(cur);
                if (jt == byLower.end()) break;
                HingeJoint* hj = jt->second;
                Rigidbody* up = hj->connectedBody();
                if (seen.count(up) || chain.links.size() >= 64) break;
                seen.insert(up);
                SpringChain::Link l;
                l.joint = hj;
                l.body = up;
                l.anchor = hj->anchor();
                const float len = glm::length(hj->axis());
                l.axis = len > 1e-6f ? hj->axis() / len : glm::vec3(1, 0, 0);
                l.angle = glm::radians(hj->_angle);
                l.speed = glm::radians(hj->_angularSpeed);
                // Rest pose: the upper body in the lower body's frame with the current bend taken out.
                const Transform& lt = cur->transform();
                const Transform& ut = up->transform();
                const glm::quat lq = lt.rotation();
                const glm::vec3 relP = glm::inverse(lq) * (ut.position() - lt.position());
                const glm::quat relQ = glm::inverse(lq) * ut.rotation();
                const glm::quat unbend = glm::angleAxis(-l.angle, l.axis);
                l.restPosition = hj->_hasRest ? hj->_restPosition : l.anchor + unbend * (relP - l.anchor);
                l.restRotation = hj->_hasRest ? hj->_restRotation : glm::normalize(unbend * relQ);
                chain.links.push_back(l);
                up->_drivenByChain = true;
                cur = up;
            }
            if (chain.links.empty()) continue;
            chain.ReadSettings();
            for (SpringChain& o : old)
                if (o.base == chain.base) chain.TakeMotionFrom(o);
            chains.push_back(std::move(chain));
        }
    }

    void Rebuild() {
        dirty = false;
        // Drop entries whose component went away.
        for (auto it = jointEntries.begin(); it != jointEntries.end();) {
            if (std::find(joints.begin(), joints.end(), it->first) == joints.end()) {
                if (it->second->constraint) world.removeConstraint(it->second->constraint.get());
                it = jointEntries.erase(it);
            } else {
                ++it;
            }
        }
        for (Rigidbody* rb : bodies)
            if (!bodyEntries.count(rb)) {
                auto b = std::make_unique<Body>();
                b->rb = rb;
                b->compound = std::make_unique<btCompoundShape>();
                bodyEntries.emplace(rb, std::move(b));
            }
        if (chainsDirty) {
            chainsDirty = false;
            BuildChains();
            FindConstraintBodies();
        }

        // Which colliders ride on which body.
        std::map<Rigidbody*, std::vector<Collider*>> owned;
        soloOrder.clear();
        bodyOrder.clear();
        for (Collider* c : colliders) {
            if (Rigidbody* rb = OwnerOf(c)) {
                owned[rb].push_back(c);
                RemoveSolo(c);
            } else {
                auto& s = solos[c];
                if (!s) {
                    s = std::make_unique<Solo>();
                    s->collider = c;
                }
                if (s->version != c->shapeVersion()) BuildSolo(*s);
                soloOrder.push_back(s.get());
            }
        }
        // In the order the bodies joined: the solver's results depend on the order it meets them.
        for (Rigidbody* rb : bodies) {
            auto& b = bodyEntries[rb];
            bodyOrder.push_back(b.get());
            std::vector<Collider*>& mine = owned[rb];
            bool same = mine.size() == b->colliders.size();
            for (std::size_t i = 0; same && i < mine.size(); ++i)
                same = mine[i] == b->colliders[i] && b->versions[i] == mine[i]->shapeVersion();
            const bool wasChain = b->kinematic && !rb->_isKinematic;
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
            auto& e = jointEntries[j];
            if (!e) {
                e = std::make_unique<Joint>();
                e->joint = j;
            }
            Rigidbody* lower = j->gameObject().GetComponent<Rigidbody>();
            Rigidbody* upper = j->connectedBody();
            Body* a = Registered(lower) ? bodyEntries[lower].get() : nullptr;
            Body* b = Registered(upper) ? bodyEntries[upper].get() : nullptr;
            if (!a || !b || !a->body || !b->body || a == b) {
                if (e->constraint) world.removeConstraint(e->constraint.get());
                e->constraint.reset();
                continue;
            }
            if (e->constraint && e->a == a && e->b == b && e->version == j->_version) continue;
            if (e->constraint) world.removeConstraint(e->constraint.get());
            BuildConstraint(*e, *a, *b);
        }
    }

    void BuildConstraint(Joint& e, Body& a, Body& b) {
        HingeJoint* j = e.joint;
        // The hinge turns about the frame's X axis.
        glm::vec3 axis = glm::length(j->axis()) > 1e-6f ? glm::normalize(j->axis()) : glm::vec3(1, 0, 0);
        const glm::quat toAxis = glm::rotation(glm::vec3(1, 0, 0), axis);
        const btTransform frameA(Bt(toAxis), Bt(j->anchor()));
        // The connected body's frame at rest comes from where it was when connected.
        const btTransform rest = j->_hasRest ? btTransform(Bt(j->_restRotation), Bt(j->_restPosition))
                                             : a.body->getWorldTransform().inverse() * b.body->getWorldTransform();
        const btTransform frameB = rest.inverse() * frameA;
        e.constraint = std::make_unique<btGeneric6DofSpring2Constraint>(*a.body, *b.body, frameA, frameB, RO_XYZ);
        auto* c = e.constraint.get();
        c->setLinearLowerLimit(btVector3(0, 0, 0));
        c->setLinearUpperLimit(btVector3(0, 0, 0));
        if (j->_useLimits) {
            const float lo = glm::radians(std::min(j->_limits.min, j->_limits.max));
            const float hi = glm::radians(std::max(j->_limits.min, j->_limits.max));
            c->setAngularLowerLimit(btVector3(lo, 0, 0));
            c->setAngularUpperLimit(btVector3(hi, 0, 0));
        } else {
            c->setAngularLowerLimit(btVector3(1, 0, 0));
            c->setAngularUpperLimit(btVector3(-1, 0, 0));  // free about the hinge axis
        }
        if (j->_useSpring) {
            c->enableSpring(3, true);
            c->setStiffness(3, j->_spring.spring);
            c->setDamping(3, j->_spring.damper);
            c->setEquilibriumPoint(3, glm::radians(j->_spring.targetPosition));
        }
        world.addConstraint(c, true);
        e.a = &a;
        e.b = &b;
        e.version = j->_version;
        a.body->activate(true);
        b.body->activate(true);
    }

    // --- stepping -----------------------------------------------------------------------------

    void SyncIn(float dt) {
        for (Solo* s : soloOrder) {
            if (!s->object) continue;
            Collider* c = s->collider;
            const glm::mat4& m = c->transform().localToWorldMatrix();
            if (m == s->lastMatrix) continue;
            SetSoloPose(*s);
            world.updateSingleAabb(s->object.get());
        }
        for (Body* b : bodyOrder) {
            if (!b->body) continue;
            Transform& t = b->rb->transform();
            const glm::vec3 scale = t.lossyScale();
            if (!Near(scale, b->lastScale, 1e-5f)) {
                b->shape()->setLocalScaling(Bt(scale));
                b->lastScale = scale;
                world.updateSingleAabb(b->body.get());
            }
            if (b->kinematic) {
                const glm::vec3 p = t.position();
                const glm::quat q = t.rotation();
                const btTransform pose(Bt(q), Bt(p));
                if (b->hasPrev && dt > 0) {
                    b->body->setLinearVelocity(Bt((p - b->prevPos) / dt));
                    const glm::quat dq = q * glm::inverse(b->prevRot);
                    const float ang = glm::angle(dq);
                    const glm::vec3 ax = glm::axis(dq);
                    b->body->setAngularVelocity(std::isfinite(ang) && ang > 1e-6f ? Bt(ax * (ang > glm::pi<float>() ? ang - 2 * glm::pi<float>() : ang) / dt) : btVector3(0, 0, 0));
                } else {
                    b->body->setLinearVelocity(btVector3(0, 0, 0));
                    b->body->setAngularVelocity(btVector3(0, 0, 0));
                }
                if (!b->hasPrev || !Near(p, b->prevPos) || !Near(q, b->prevRot)) {
                    b->body->setWorldTransform(pose);
                    b->body->setInterpolationWorldTransform(pose);
                    world.updateSingleAabb(b->body.get());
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
                b->body->activate(true);
                world.updateSingleAabb(b->body.get());
                b->lastParent = t.parent();
                b->lastLocalPos = t.localPosition();
                b->lastLocalRot = t.localRotation();
            }
        }
    }

    void SyncOut() {
        // In join order: where one body's object is nested under another's, which pose is
        // written first decides where the child ends up.
        for (Body* b : bodyOrder) {
            if (!b->body || b->kinematic) continue;
            if (!b->body->isActive()) continue;
            const btTransform& w = b->body->getWorldTransform();
            Rigidbody* rb = b->rb;
            Transform& t = rb->transform();
            t.SetPosition(Glm(w.getOrigin()));
            t.SetRotation(Glm(w.getRotation()));
            rb->_velocity = Glm(b->body->getLinearVelocity());
            rb->_angularVelocity = Glm(b->body->getAngularVelocity());
            b->lastParent = t.parent();
            b->lastLocalPos = t.localPosition();
            b->lastLocalRot = t.localRotation();
        }
    }

    Collider* Resolve(const btCollisionObject* obj, int childIndex) const {
        auto* proxy = static_cast<const Proxy*>(obj->getUserPointer());
        if (!proxy) return nullptr;
        if (proxy->solo) return proxy->solo;
        if (!proxy->body) return nullptr;
        const auto& cs = proxy->body->colliders;
        if (cs.empty()) return nullptr;
        if (childIndex >= 0 && childIndex < static_cast<int>(cs.size())) return cs[static_cast<std::size_t>(childIndex)];
        return cs.front();
    }

    void FindOverlaps(std::vector<PairKey>& out) const {
        out.clear();
        const int n = const_cast<btCollisionDispatcher&>(dispatcher).getNumManifolds();
        for (int i = 0; i < n; ++i) {
            btPersistentManifold* m = const_cast<btCollisionDispatcher&>(dispatcher).getManifoldByIndexInternal(i);
            const btCollisionObject* a = m->getBody0();
            const btCollisionObject* b = m->getBody1();
            if (!((a->getCollisionFlags() | b->getCollisionFlags()) & btCollisionObject::CF_NO_CONTACT_RESPONSE)) continue;
            for (int p = 0; p < m->getNumContacts(); ++p) {
                const btManifoldPoint& pt = m->getContactPoint(p);
                if (pt.getDistance() >= 0) continue;
                Collider* ca = Resolve(a, pt.m_index0);
                Collider* cb = Resolve(b, pt.m_index1);
                if (ca && cb && ca != cb) out.push_back(MakeKey(ca->_physicsId, cb->_physicsId));
            }
        }
        std::sort(out.begin(), out.end());
        out.erase(std::unique(out.begin(), out.end()), out.end());
    }

    bool IsOverlapping(const PairKey& k) const { return std::binary_search(overlaps.begin(), overlaps.end(), k); }
};

namespace {
void DeliverTo(GameObject& go, Collider* other, bool enter);

// Trigger messages go to every live, enabled component of the collider's object while it is
// active, and to the object of the body it moves with when that is a parent.
void Deliver(Collider* self, Collider* other, bool enter) {
    GameObject& go = self->gameObject();
    Rigidbody* rb = self->attachedRigidbody();
    GameObject* bodyObject = rb && &rb->gameObject() != &go ? &rb->gameObject() : nullptr;
    Ref<GameObject> bodyRef = bodyObject;
    DeliverTo(go, other, enter);
    if (bodyRef && other->IsAlive()) DeliverTo(*bodyRef.Get(), other, enter);
}

void DeliverTo(GameObject& go, Collider* other, bool enter) {
    if (!go.activeInHierarchy()) return;
    std::vector<Ref<Component>> targets;
    for (Component* c : go.GetComponents<Component>()) targets.emplace_back(c);
    for (Ref<Component>& r : targets) {
        Component* c = r.Get();
        if (!c || !c->enabled() || !other->IsAlive()) continue;
        if (!go.activeInHierarchy()) return;
        if (enter) c->OnTriggerEnter(*other);
        else c->OnTriggerExit(*other);
    }
}
}  // namespace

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
    if (it != reg.end() && it->second == this) reg.erase(it);
}

void PhysicsWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) return;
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

glm::vec3 PhysicsWorld::gravity() const { return Glm(_impl->world.getGravity()); }
void PhysicsWorld::SetGravity(const glm::vec3& g) {
    _impl->world.setGravity(Bt(g));
    for (auto& [rb, b] : _impl->bodyEntries)
        if (b->body && rb->_useGravity) b->body->setGravity(Bt(g));
}

void PhysicsWorld::SetSolverIterations(int iterations) { _impl->world.getSolverInfo().m_numIterations = std::max(iterations, 1); }
int PhysicsWorld::solverIterations() const { return _impl->world.getSolverInfo().m_numIterations; }

std::uint64_t PhysicsWorld::AttachTo(FrameDriver& driver, int order) {
    return driver.AddFixedHook([this](float dt) { Step(dt); }, order);
}

int PhysicsWorld::BodyCount() const { return static_cast<int>(_impl->bodyEntries.size()); }
int PhysicsWorld::OverlapCount() const { return static_cast<int>(_impl->overlaps.size()); }

std::vector<Collider*> PhysicsWorld::Touching(const Collider& c) const {
    std::vector<Collider*> out;
    if (c._world != this) return out;
    for (const PairKey& k : _impl->overlaps) {
        if (k.first != c._physicsId && k.second != c._physicsId) continue;
        auto o = _impl->byId.find(k.first == c._physicsId ? k.second : k.first);
        if (o != _impl->byId.end()) out.push_back(o->second);
    }
    return out;
}

void PhysicsWorld::MarkDirty(bool chains) {
    _impl->dirty = true;
    if (chains) _impl->chainsDirty = true;
}

void PhysicsWorld::Register(Collider* c) {
    auto& v = _impl->colliders;
    if (std::find(v.begin(), v.end(), c) != v.end()) return;
    if (c->_physicsId == 0) c->_physicsId = _impl->nextId++;
    c->_world = this;
    v.push_back(c);
    _impl->byId[c->_physicsId] = c;
    MarkDirty();
}

void PhysicsWorld::Unregister(Collider* c) {
    auto& v = _impl->colliders;
    auto it = std::find(v.begin(), v.end(), c);
    if (it == v.end()) return;
    v.erase(it);
    c->_world = nullptr;
    _impl->byId.erase(c->_physicsId);
    _impl->RemoveSolo(c);
    for (auto& [rb, b] : _impl->bodyEntries)
        for (Collider*& bc : b->colliders)
            if (bc == c) bc = nullptr;
    MarkDirty();
    // A zone that goes away is left by everything in it.
    std::vector<Collider*> others;
    auto& ov = _impl->overlaps;
    for (auto p = ov.begin(); p != ov.end();) {
        if (p->first == c->_physicsId || p->second == c->_physicsId) {
            const unsigned long long other = p->first == c->_physicsId ? p->second : p->first;
            auto o = _impl->byId.find(other);
            if (o != _impl->byId.end()) others.push_back(o->second);
            p = ov.erase(p);
        } else {
            ++p;
        }
    }
    Ref<Collider> self = c;
    for (Collider* o : others) {
        Ref<Collider> other = o;
        if (other && self) Deliver(o, c, false);
        if (other && self) Deliver(c, o, false);
    }
}

void PhysicsWorld::Register(Rigidbody* rb) {
    auto& v = _impl->bodies;
    if (std::find(v.begin(), v.end(), rb) != v.end()) return;
    rb->_world = this;
    v.push_back(rb);
    MarkDirty(true);
}

void PhysicsWorld::Unregister(Rigidbody* rb) {
    auto& v = _impl->bodies;
    auto it = std::find(v.begin(), v.end(), rb);
    if (it == v.end()) return;
    v.erase(it);
    _impl->RemoveBody(rb);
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
    _impl->RemoveJoint(j);
    j->_world = nullptr;
    MarkDirty(true);
}

void PhysicsWorld::Step(float dt) {
    if (dt <= 0) return;
    Impl& im = *_impl;
    if (im.dirty) im.Rebuild();
    for (auto& [rb, b] : im.bodyEntries) rb->_body = b->body.get();
    for (SpringChain& ch : im.chains) {
        ch.ReadSettings();
        ch.Step(dt, gravity());
    }
    im.SyncIn(dt);
    im.world.stepSimulation(dt, 0, dt);
    im.SyncOut();
    for (auto& [j, e] : im.jointEntries) {
        if (!e->constraint) continue;
        e->constraint->calculateTransforms();
        const float deg = glm::degrees(e->constraint->getAngle(0));
        j->_angularSpeed = (deg - j->_angle) / dt;
        j->_angle = deg;
    }
    ++_stepCount;

    // Trigger enter/exit: diff this step's overlapping pairs against the last step's.
    im.FindOverlaps(im.scratch);
    std::vector<PairKey> entered, left;
    std::set_difference(im.scratch.begin(), im.scratch.end(), im.overlaps.begin(), im.overlaps.end(), std::back_inserter(entered));
    std::set_difference(im.overlaps.begin(), im.overlaps.end(), im.scratch.begin(), im.scratch.end(), std::back_inserter(left));
    im.overlaps.swap(im.scratch);
    for (const PairKey& k : left) {
        auto a = im.byId.find(k.first), b = im.byId.find(k.second);
        if (a == im.byId.end() || b == im.byId.end()) continue;  // already told when it went away
        Ref<Collider> ra = a->second, rb = b->second;
        if (ra && rb) Deliver(ra.Get(), rb.Get(), false);
        if (ra && rb) Deliver(rb.Get(), ra.Get(), false);
    }
    for (const PairKey& k : entered) {
        if (!im.IsOverlapping(k)) continue;  // a handler already ended it
        auto a = im.byId.find(k.first), b = im.byId.find(k.second);
        if (a == im.byId.end() || b == im.byId.end()) continue;
        Ref<Collider> ra = a->second, rb = b->second;
        if (ra && rb) Deliver(ra.Get(), rb.Get(), true);
        if (ra && rb && im.IsOverlapping(k)) Deliver(rb.Get(), ra.Get(), true);
    }
}

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit* hit) {
    if (_impl->dirty) _impl->Rebuild();
    const float len = glm::length(direction);
    if (len < 1e-9f || maxDistance <= 0) return false;
    const glm::vec3 d = direction / len;
    const btVector3 from = Bt(origin), to = Bt(origin + d * maxDistance);
    btCollisionWorld::ClosestRayResultCallback cb(from, to);
    cb.m_collisionFilterGroup = kCharacter;
    cb.m_collisionFilterMask = kStatic | kDynamic | kKinematic;
    _impl->world.rayTest(from, to, cb);
    if (!cb.hasHit()) return false;
    if (hit) {
        hit->collider = _impl->Resolve(cb.m_collisionObject, -1);
        hit->point = Glm(cb.m_hitPointWorld);
        hit->normal = Glm(cb.m_hitNormalWorld);
        hit->distance = cb.m_closestHitFraction * maxDistance;
    }
    return true;
}

glm::vec3 PhysicsWorld::SweepCharacter(CharacterController& cc, const glm::vec3& motion, bool* grounded, bool* hitSomething) {
    Impl& im = *_impl;
    if (im.dirty) im.Rebuild();
    Transform& t = cc.transform();
    glm::vec3 pos = t.position();
    *grounded = false;
    *hitSomething = false;
    auto sit = im.solos.find(&cc);
    if (sit == im.solos.end() || !sit->second->object) {
        t.SetPosition(pos + motion);
        return motion;
    }
    Impl::Solo& s = *sit->second;
    btCollisionObject* probe = s.object.get();
    const glm::vec3 scale = t.lossyScale();
    const float radius = cc.radius() * std::max(scale.x, scale.z);
    const glm::vec3 centerOffset = t.rotation() * (cc.center() * scale);
    const float cosSlope = std::cos(glm::radians(cc.slopeLimit));
    const glm::vec3 start = pos;

    struct Deepest : btCollisionWorld::ContactResultCallback {
        const btCollisionObject* self;
        float depth = 0;
        glm::vec3 push{0.0f};
        explicit Deepest(const btCollisionObject* s) : self(s) {}
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                                 const btCollisionObjectWrapper* w1, int, int) override {
            const float d = cp.getDistance();
            if (d >= -1e-5f || -d <= depth) return 0;
            const btCollisionObject* other = w0->getCollisionObject() == self ? w1->getCollisionObject() : w0->getCollisionObject();
            if (other->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) return 0;
            // The normal on B points at A: out of the other shape when the probe is A.
            const glm::vec3 n = Glm(cp.m_normalWorldOnB);
            push = w0->getCollisionObject() == self ? n : -n;
            depth = -d;
            return 0;
        }
    };

    // Sub-steps of at most half the radius: the capsule's centre can never pass a wall's middle.
    const float len = glm::length(motion);
    const float maxStep = std::max(radius * 0.5f, 1e-3f);
    const int steps = std::clamp(static_cast<int>(std::ceil(len / maxStep)), 1, 256);
    const glm::vec3 delta = motion / static_cast<float>(steps);
    for (int i = 0; i < steps; ++i) {
        pos += delta;
        for (int iter = 0; iter < 6; ++iter) {
            probe->setWorldTransform(btTransform(btQuaternion::getIdentity(), Bt(pos + centerOffset)));
            Deepest cb(probe);
            cb.m_collisionFilterGroup = kCharacter;
            cb.m_collisionFilterMask = kProbeMask;
            im.world.contactTest(probe, cb);
            if (cb.depth <= 0) break;
            *hitSomething = true;
            if (cb.push.y > cosSlope) {
                *grounded = true;
                // Standing on a floor: rise straight up so the character does not slide down slopes.
                pos.y += cb.depth / std::max(cb.push.y, 1e-3f) + 1e-4f;
            } else {
                pos += cb.push * (cb.depth + 1e-4f);
            }
        }
    }
    t.SetPosition(pos);
    im.SetSoloPose(s);
    im.world.updateSingleAabb(probe);
    return pos - start;
}
