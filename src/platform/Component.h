// Behaviour attached to a scene object, with the engine's lifecycle callbacks.
#pragma once
#include <string>
#include "platform/Object.h"

class GameObject;
class Transform;
class Collider;
class Scene;

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject& gameObject() const { return *_gameObject; }
    Transform& transform() const;
    Scene& scene() const;
    const std::string& name() const;

    bool enabled() const { return _enabled; }
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const;

    std::string ToString() const override;

    // Lifecycle, in the engine's order: Awake once when the object is first active,
    // OnEnable each time it becomes active and enabled, Start before its first Update.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}

private:
    friend class GameObject;
    friend class Scene;
    // Engine-side transitions; routines and similar per-component state hook in here.
    void EngineEnable();
    void EngineDisable();

    GameObject* _gameObject = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _enabledCalled = false;
    bool _destroyQueued = false;
};
