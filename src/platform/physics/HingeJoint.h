// A hinge between this object's body and a connected body, with an optional spring and limits.
#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/physics/Rigidbody.h"

// Spring towards targetPosition (degrees); spring is N·m per radian, damper N·m·s per radian.
struct JointSpring {
    float spring = 0;
    float damper = 0;
    float targetPosition = 0;
};

// Angle range in degrees.
struct JointLimits {
    float min = 0;
    float max = 0;
    float bounciness = 0;
    float bounceMinVelocity = 0;
    float contactDistance = 0;
};

// How the hinge is simulated. SpringChain: hinges linked body to body from a base are solved
// together in joint space (one angle each); stiff springs on very light bodies stay stable and
// settle, limits are hard stops. The base moves on its own (kinematic, or simulated elsewhere) and
// feels no pull from the chain. Constraint: the rigid-body solver's spring constraint, which
// lets light links overshoot their limits at the default solver iterations.
enum class HingeSolver { SpringChain, Constraint };

class HingeJoint : public Component {
public:
    ~HingeJoint() override;

    Rigidbody* connectedBody() const { return _connectedBody.Get(); }
    // Connecting remembers where the body sits now, relative to this one: that pose is straight.
    void SetConnectedBody(Rigidbody* body);
    // Anchor and axis in this object's local space.
    glm::vec3 anchor() const { return _anchor; }
    void SetAnchor(const glm::vec3& a);
    glm::vec3 axis() const { return _axis; }
    void SetAxis(const glm::vec3& a);

    bool useSpring() const { return _useSpring; }
    void SetUseSpring(bool value);
    JointSpring spring() const { return _spring; }
    void SetSpring(const JointSpring& s);
    bool useLimits() const { return _useLimits; }
    void SetUseLimits(bool value);
    JointLimits limits() const { return _limits; }
    void SetLimits(const JointLimits& l);

    // New hinges start with this solver.
    static inline HingeSolver defaultSolver = HingeSolver::SpringChain;
    HingeSolver solver() const { return _solver; }
    void SetSolver(HingeSolver s);

    // Current bend in degrees and its rate in degrees per second (0 until simulated).
    float angle() const { return _angle; }
    float velocity() const { return _angularSpeed; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    friend class PhysicsBodies;
    friend class SpringChain;
    void Changed();

    Ref<Rigidbody> _connectedBody;
    glm::vec3 _anchor{0.0f};
    glm::vec3 _axis{1.0f, 0.0f, 0.0f};
    bool _useSpring = false;
    JointSpring _spring;
    bool _useLimits = false;
    JointLimits _limits;
    HingeSolver _solver = defaultSolver;
    float _angle = 0;
    float _angularSpeed = 0;
    glm::vec3 _restPosition{0.0f};  // connected body in this object's frame, unbent
    glm::quat _restRotation{1, 0, 0, 0};
    bool _hasRest = false;
    int _version = 0;
    PhysicsWorld* _world = nullptr;
};
