// The Bullet side of one scene's physics: collision objects, bodies and constraints built from the components.
#pragma once
#include <map>
#include <memory>
#include <unordered_set>
#include <vector>
#include <btBulletDynamicsCommon.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include "platform/physics/SpringChain.h"

class Collider;
class HingeJoint;
class Rigidbody;
class Transform;

// A collider moving with a registered body becomes a child shape of that body; any other
// collider (static, trigger zone, walking capsule) gets a collision object of its own. Before a
// step the scene's poses go in (kinematic bodies, static and trigger colliders follow their
// transforms; a dynamic body only when someone placed it), after it dynamic bodies write theirs
// back. Spring-chain hinges are grouped into chains; rigid-body hinges become constraints.
class PhysicsBodies {
public:
    struct Body;
    // What a collision object stands for: one collider, or a body and its colliders.
    struct Proxy {
        Collider* solo = nullptr;
        Body* body = nullptr;
    };
    // A collider with a collision object of its own.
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
        std::vector<Collider*> colliders;  // compound child index -> collider (null once gone)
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

    PhysicsBodies();
    ~PhysicsBodies();
    PhysicsBodies(const PhysicsBodies&) = delete;
    PhysicsBodies& operator=(const PhysicsBodies&) = delete;

    btDiscreteDynamicsWorld& world() { return _world; }
    btCollisionDispatcher& dispatcher() { return _dispatcher; }
    glm::vec3 gravity() const;
    void SetGravity(const glm::vec3& g);

    // Brings the Bullet objects in line with the registered components, in the order they
    // joined. regroupChains: hinges or bodies came or went.
    void Rebuild(const std::vector<Collider*>& colliders, const std::vector<Rigidbody*>& bodies,
                 const std::vector<HingeJoint*>& joints, bool regroupChains);
    // One step: spring chains, scene poses in, simulate, poses back, hinge angles.
    void Simulate(float dt);

    // The collider is gone: its own object goes, and the body it rode on forgets it.
    void Forget(Collider* c);
    void RemoveBody(Rigidbody* rb);
    void RemoveJoint(HingeJoint* j);

    // The collider a collision object (and one of its child shapes, or -1) stands for. Inline:
    // trigger tracking asks it for every contact of every step.
    Collider* Resolve(const btCollisionObject* obj, int childIndex) const {
        auto* proxy = static_cast<const Proxy*>(obj->getUserPointer());
        if (!proxy) return nullptr;
        if (proxy->solo) return proxy->solo;
        if (!proxy->body) return nullptr;
        const auto& cs = proxy->body->colliders;
        if (cs.empty()) return nullptr;
        if (childIndex >= 0 && childIndex < static_cast<int>(cs.size()))
            return cs[static_cast<std::size_t>(childIndex)];
        return cs.front();
    }
    // The collider's own collision object, if it has one.
    Solo* SoloOf(Collider* c);
    // Places the collider's object where its transform is.
    void SetSoloPose(Solo& s);

    int BodyCount() const { return static_cast<int>(_bodyEntries.size()); }

private:
    // Groups and masks first, then the layer matrix.
    struct LayerFilter : btOverlapFilterCallback {
        static int LayerOf(const btBroadphaseProxy* p);
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
    };

    bool Registered(Rigidbody* rb) const { return rb && _bodyEntries.count(rb); }
    Rigidbody* OwnerOf(Collider* c) const;
    void RemoveSolo(Collider* c);
    void RemoveConstraintsOf(Body* b);
    template <class Key, class Entry>
    static Entry* Find(const std::map<Key*, std::unique_ptr<Entry>>& entries, Key* key) {
        auto it = entries.find(key);
        return it == entries.end() ? nullptr : it->second.get();
    }
    void BuildSolo(Solo& s);
    void BuildBodyShape(Body& b, const std::vector<Collider*>& mine);
    // A body with nothing to collide that is moved by its transform or a spring chain needs no solver body.
    bool NeedsSolverBody(const Body& b) const;
    void ApplyBodySettings(Body& b);
    // Bodies that a rigid-body hinge holds need a solver body even when nothing else does.
    void FindConstraintBodies(const std::vector<HingeJoint*>& joints);
    bool UsedByConstraint(const Body& b) const { return _constraintBodies.count(b.rb) > 0; }
    void BuildConstraint(Joint& e, Body& a, Body& b);
    void SyncIn(float dt);
    void SyncOut();

    btDefaultCollisionConfiguration _config;
    btCollisionDispatcher _dispatcher{&_config};
    btDbvtBroadphase _broadphase;
    btSequentialImpulseConstraintSolver _solver;
    btDiscreteDynamicsWorld _world{&_dispatcher, &_broadphase, &_solver, &_config};
    // Looked up by component; anything whose order reaches Bullet (moving boxes, removing
    // constraints, writing poses back) walks the join order instead, since addresses, and so
    // these maps' order, differ from run to run.
    std::map<Collider*, std::unique_ptr<Solo>> _solos;
    std::map<Rigidbody*, std::unique_ptr<Body>> _bodyEntries;
    std::map<HingeJoint*, std::unique_ptr<Joint>> _jointEntries;
    // The entries above in join order, made by each rebuild (a step rebuilds first when dirty).
    std::vector<Solo*> _soloOrder;
    std::vector<Body*> _bodyOrder;
    std::vector<HingeJoint*> _jointOrder;
    std::vector<SpringChain> _chains;
    LayerFilter _layerFilter;
    std::unordered_set<const Rigidbody*> _constraintBodies;
};
