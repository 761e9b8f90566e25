// Walks a character's capsule through the world in small steps, pushed out of whatever solid it sinks into.
#pragma once
#include <glm/glm.hpp>

class btCollisionObject;
class btCollisionWorld;
class CharacterController;

// Exact and cheaper than a kinematic character controller: the capsule (its probe) moves in
// sub-steps of at most half its radius, so its centre never passes a wall's middle, and after
// each is pushed out of the static and kinematic solids it overlaps. A push that points up
// more than the slope limit allows is a floor: the capsule rises straight up instead of sliding.
class CharacterSweep {
public:
    CharacterSweep(btCollisionWorld& world, btCollisionObject& probe) : _world(world), _probe(probe) {}

    // From `start` (the object's position) by `motion`; returns where it ends. The probe is left
    // at the last place tried.
    glm::vec3 Walk(const CharacterController& cc, const glm::vec3& start, const glm::vec3& motion);
    // The last walk ended on a floor.
    bool grounded() const { return _grounded; }
    // The last walk was pushed by something.
    bool hitSomething() const { return _hitSomething; }

private:
    btCollisionWorld& _world;
    btCollisionObject& _probe;
    bool _grounded = false;
    bool _hitSomething = false;
};
