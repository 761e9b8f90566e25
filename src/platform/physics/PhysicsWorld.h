// The rigid-body simulation of one scene: bodies, colliders, trigger zones and joints.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>
#include <glm/glm.hpp>

class FrameDriver;
class Scene;
class Collider;
class Rigidbody;
class HingeJoint;
class CharacterController;

struct RaycastHit {
    Collider* collider = nullptr;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0;
};

// Whoever builds a scene creates its world and steps it in the fixed step (AttachTo does that).
// Components find the world through their scene: bodies, colliders and hinges join it when
// enabled and leave when disabled or destroyed; their physics objects are built at the next step,
// so settings made right after AddComponent apply.
//
// Each step: spring chains pose their slots, scene poses go in (kinematic bodies, static and
// trigger colliders follow their transforms; a dynamic body follows only when placed), the
// simulation runs, dynamic bodies write their poses back, then trigger messages are sent:
// OnTriggerEnter/Exit(other) to the enabled components of both objects, once per pair of
// colliders, in the order the colliders joined. A trigger zone meets every other zone, body and
// walking capsule (no rigid body is needed on either side); static solids never meet zones.
// A collider that is disabled, deactivated or destroyed is left at once by everything it touched.
class PhysicsWorld {
public:
    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The world simulating this scene, if one was created.
    static PhysicsWorld* Of(const Scene& scene);

    Scene& scene() const { return *_scene; }
    glm::vec3 gravity() const;
    void SetGravity(const glm::vec3& g);

    // One fixed step: scene poses into the simulation, simulate, poses back, trigger events.
    void Step(float dt);
    // Registers Step as a fixed-step hook of the driver; returns the hook id.
    std::uint64_t AttachTo(FrameDriver& driver, int order = 0);
    long long stepCount() const { return _stepCount; }

    // Contact and constraint solver passes per step (10 by default; spring chains do not use them).
    void SetSolverIterations(int iterations);
    int solverIterations() const;

    // Nearest solid (non-trigger) collider along a ray.
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit* hit = nullptr);

    // Objects on these two layers (GameObject::layer, 0..31) never meet: neither contacts nor
    // trigger messages. Affects pairs that start after the call. Shared by every world.
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);

    // What touches this collider as of the last step (a zone's occupants). A zone that starts to
    // care about occupants already inside asks here: they sent their enter long ago.
    std::vector<Collider*> Touching(const Collider& c) const;

    // Numbers for tests and the debug overlay.
    int BodyCount() const;
    int OverlapCount() const;

private:
    friend class Collider;
    friend class Rigidbody;
    friend class HingeJoint;
    friend class CharacterController;
    struct Impl;

    void Register(Collider* c);
    void Unregister(Collider* c);
    void Register(Rigidbody* rb);
    void Unregister(Rigidbody* rb);
    void Register(HingeJoint* j);
    void Unregister(HingeJoint* j);
    // chains: hinges or bodies came or went, so the spring chains are regrouped too.
    void MarkDirty(bool chains = false);
    // Walks the character's capsule; returns whether it ended on a floor.
    glm::vec3 SweepCharacter(CharacterController& cc, const glm::vec3& motion, bool* grounded, bool* hitSomething);

    Scene* _scene;
    std::unique_ptr<Impl> _impl;
    long long _stepCount = 0;
};
