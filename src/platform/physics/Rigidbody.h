// A simulated body: dynamic (moved by forces and gravity) or kinematic (moved by its transform).
#pragma once
#include <glm/glm.hpp>
#include "platform/Component.h"

class btRigidBody;
class PhysicsWorld;

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// Bit flags that lock axes of a body's motion.
enum RigidbodyConstraints : int {
    RigidbodyConstraintsNone = 0,
    FreezePositionX = 1 << 1,
    FreezePositionY = 1 << 2,
    FreezePositionZ = 1 << 3,
    FreezeRotationX = 1 << 4,
    FreezeRotationY = 1 << 5,
    FreezeRotationZ = 1 << 6,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};

class Rigidbody : public Component {
public:
    ~Rigidbody() override;

    float mass() const { return _mass; }
    void SetMass(float m);
    bool isKinematic() const { return _isKinematic; }
    void SetIsKinematic(bool value);
    bool useGravity() const { return _useGravity; }
    void SetUseGravity(bool value);
    float drag() const { return _drag; }
    void SetDrag(float d);
    float angularDrag() const { return _angularDrag; }
    void SetAngularDrag(float d);
    int constraints() const { return _constraints; }
    void SetConstraints(int flags);
    // Continuous collision detection, for fast drops that would pass through thin floors.
    bool continuousCollision() const { return _continuous; }
    void SetContinuousCollision(bool value);

    glm::vec3 velocity() const;
    void SetVelocity(const glm::vec3& v);
    glm::vec3 angularVelocity() const;
    void SetAngularVelocity(const glm::vec3& w);

    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    // A push at a world point: moves the body and, off its centre, turns it.
    void AddForceAtPosition(const glm::vec3& force, const glm::vec3& position, ForceMode mode = ForceMode::Force);
    // Pushes the body away from `position`, weaker with distance (none beyond radius when radius > 0);
    // upwardsModifier lowers the apparent centre so bodies are thrown up as well as out.
    void AddExplosionForce(float force, const glm::vec3& position, float radius, float upwardsModifier = 0,
                           ForceMode mode = ForceMode::Force);

    bool IsSleeping() const;
    void WakeUp();

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    friend class PhysicsBodies;
    void Changed();
    glm::vec3 ToDelta(const glm::vec3& v, ForceMode mode, bool angular) const;

    float _mass = 1;
    bool _isKinematic = false;
    bool _useGravity = true;
    float _drag = 0;
    float _angularDrag = 0.05f;
    int _constraints = RigidbodyConstraintsNone;
    bool _continuous = false;
    glm::vec3 _velocity{0.0f};
    glm::vec3 _angularVelocity{0.0f};
    int _settingsVersion = 0;
    btRigidBody* _body = nullptr;  // owned by the world
    PhysicsWorld* _world = nullptr;
    bool _drivenByChain = false;  // posed by a spring chain instead of the solver
    friend class SpringChain;
};
