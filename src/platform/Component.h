// Behaviour attached to a scene object, with the engine's lifecycle callbacks.
#pragma once
#include <cstdint>
#include <concepts>
#include <string>
#include <type_traits>
#include <utility>
#include "platform/Object.h"
#include "platform/Routine.h"
#include "platform/RoutineWaits.h"

class GameObject;
class Transform;
class Collider;
class Scene;
class ImmediateGui;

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
    // The defaults do nothing and mark the component, so the scene's passes skip it from then on.
    virtual void Update();
    virtual void FixedUpdate();
    virtual void LateUpdate();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    // Sent by Application to components on active objects.
    virtual void OnApplicationPause(bool) {}
    virtual void OnApplicationFocus(bool) {}
    virtual void OnApplicationQuit() {}
    // Each drawn frame, on active objects, after the scene is drawn (debug windows).
    virtual void OnGUI(ImmediateGui&) {}

    // Routines run on this component until they end, are stopped, or the object is
    // deactivated or destroyed (disabling the component alone does not stop them).
    // The routine runs at once up to its first wait. An inactive object starts nothing.
    RoutineHandle StartRoutine(Routine routine);
    // For lambdas: pass the lambda itself; it is kept alive with the routine.
    template <typename F>
    requires std::is_invocable_r_v<Routine, F&> RoutineHandle StartRoutine(F fn) {
        return StartRoutine(HoldCallable(std::move(fn)));
    }
    // Stops the routine the handle names (started on any component of this scene);
    // nothing happens once it has ended. From inside itself it ends at its next wait.
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();
    bool IsRoutineRunning(RoutineHandle handle) const;
    int routineCount() const { return _routineCount; }

private:
    friend class GameObject;
    friend class Scene;
    friend class RoutineScheduler;
    // Engine-side transitions; routines and similar per-component state hook in here.
    void EngineEnable();
    void EngineDisable();
    // Deactivation or destroy of the object: OnDisable and the end of every routine.
    void EngineDeactivate();

    template <typename F>
    static Routine HoldCallable(F fn) {
        co_await fn();
    }

    GameObject* _gameObject = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _enabledCalled = false;
    bool _destroyQueued = false;
    int _routineCount = 0;
    // The passes this component's class leaves empty (kEmptyUpdate …), learnt by calling them once.
    static constexpr std::uint8_t kEmptyUpdate = 1, kEmptyFixedUpdate = 2, kEmptyLateUpdate = 4;
    std::uint8_t _emptyPasses = 0;
};
