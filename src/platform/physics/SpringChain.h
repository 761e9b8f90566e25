// A chain of spring hinges hanging off one body, simulated in joint space (one angle per hinge).
#pragma once
#include <vector>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

class HingeJoint;
class Rigidbody;
class Transform;

// The chain feels the base's acceleration as an inertial force, so it leans back when the
// carrier starts and forward when it stops. Springs and dampers are integrated implicitly,
// which keeps very stiff springs on very light links stable at the fixed step; limits are
// hard stops solved with the rest of the chain.
class SpringChain {
public:
    struct Link {
        HingeJoint* joint = nullptr;
        Rigidbody* body = nullptr;     // the upper body, posed by the chain
        glm::vec3 anchor{0.0f};        // in the lower body's frame
        glm::vec3 axis{0, 0, 1};       // in the lower body's frame, unit length
        glm::vec3 restPosition{0.0f};  // upper body in the lower body's frame at angle 0
        glm::quat restRotation{1, 0, 0, 0};
        float mass = 1;
        float inertia = 0.025f;
        bool gravity = true;
        bool sprung = false;
        float stiffness = 0;  // per radian
        float damping = 0;
        float target = 0;  // radians
        bool limited = false;
        float lower = 0, upper = 0;  // radians
        float angle = 0, speed = 0;  // radians, radians per second
    };

    Rigidbody* base = nullptr;
    std::vector<Link> links;

    // Groups the spring-chain hinges between the given bodies into chains, one from each body
    // that hangs on no chain, and marks the bodies the chains pose. A chain on the same base as
    // one of `previous` carries its motion history over.
    static std::vector<SpringChain> Group(const std::vector<HingeJoint*>& joints, const std::vector<Rigidbody*>& bodies,
                                          const std::vector<SpringChain>& previous);

    // Re-reads spring, limit and mass settings from the joints and bodies (keeps the angles).
    void ReadSettings();
    void Step(float dt, const glm::vec3& gravity);
    // Forgets the base's motion history (after a teleport or a rebuild).
    void ResetMotion() { _primed = false; }
    // Carries the base's motion history over from the chain this one replaces.
    void TakeMotionFrom(const SpringChain& o) {
        _primed = o._primed;
        _basePos = o._basePos;
        _baseVel = o._baseVel;
    }

private:
    struct Pose {
        glm::vec3 p;
        glm::quat q;
    };
    void ComputePoses(std::vector<Pose>& out) const;

    bool _primed = false;
    glm::vec3 _basePos{0.0f};
    glm::vec3 _baseVel{0.0f};
    // Scratch kept between steps so a step allocates nothing.
    std::vector<Pose> _poses;
    std::vector<glm::vec3> _jv;
    std::vector<float> _a, _rhs, _m, _x;
    std::vector<char> _locked;
};
