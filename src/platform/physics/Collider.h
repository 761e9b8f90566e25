// A collision shape on a scene object: solid, or a trigger zone that reports who enters and leaves.
#pragma once
#include <glm/glm.hpp>
#include "platform/Component.h"

class btCollisionShape;
class PhysicsWorld;
class Rigidbody;

class Collider : public Component {
public:
    ~Collider() override;

    bool isTrigger() const { return _isTrigger; }
    void SetIsTrigger(bool value);
    // Shape offset in the object's local space.
    glm::vec3 center() const { return _center; }
    void SetCenter(const glm::vec3& c);

    // The body this collider moves with, if any (on this object or a parent).
    Rigidbody* attachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;

    // Bumped whenever the shape changes; the world rebuilds what depends on it.
    int shapeVersion() const { return _shapeVersion; }

protected:
    void ShapeChanged();
    PhysicsWorld* world() const { return _world; }

private:
    friend class PhysicsWorld;
    friend class PhysicsBodies;
    friend class TriggerTracker;
    // Builds the shape in the object's local units (the world applies the object's scale).
    virtual btCollisionShape* CreateShape() const = 0;

    bool _isTrigger = false;
    glm::vec3 _center{0.0f};
    int _shapeVersion = 0;
    unsigned long long _physicsId = 0;
    PhysicsWorld* _world = nullptr;  // registration order, keeps event order deterministic
};
