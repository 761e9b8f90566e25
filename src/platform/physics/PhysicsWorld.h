// The rigid-body simulation of one scene: bodies, colliders, trigger zones and joints.
#pragma once
#include <memory>
#include <glm/glm.hpp>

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
