/*
 * Connects a component to its object and scene: the enable and disable transitions, the marking of
 * empty passes, and the routines, which the scene's scheduler runs on the component's behalf. The
 * Engine* methods keep OnEnable and OnDisable strictly paired through _enabledCalled, whichever of
 * the component or its object changes first.
 */
#include "platform/Component.h"
#include "platform/Debug.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"

Component::~Component() = default;

Transform& Component::transform() const { return _gameObject->transform(); }
Scene& Component::scene() const { return _gameObject->scene(); }
const std::string& Component::name() const { return _gameObject->name; }

bool Component::isActiveAndEnabled() const {
    return _enabled && !_destroyQueued && _gameObject && _gameObject->IsLiveInHierarchy();
}

// Reached when a class does not override the pass, or when its override calls this base; either
// way the bit is set.
void Component::Update() { _emptyPasses |= kEmptyUpdate; }
void Component::FixedUpdate() { _emptyPasses |= kEmptyFixedUpdate; }
void Component::LateUpdate() { _emptyPasses |= kEmptyLateUpdate; }

std::string Component::ToString() const { return _gameObject ? _gameObject->name : "Component"; }

void Component::SetEnabled(bool value) {
    if (_enabled == value) return;
    _enabled = value;
    // On an inactive object just the flag changes, with no callback.
    if (!_gameObject || !_gameObject->activeInHierarchy()) return;
    if (value) EngineEnable();
    else EngineDisable();
}

void Component::EngineEnable() {
    if (_destroyQueued || _enabledCalled || !IsAlive()) return;
    if (_gameObject && _gameObject->destroyPending()) return;
    _enabledCalled = true;
    OnEnable();
}

void Component::EngineDisable() {
    if (!_enabledCalled) return;
    // Cleared before the callback, so an OnDisable that leads back here does not run twice.
    _enabledCalled = false;
    OnDisable();
}

void Component::EngineDeactivate() {
    EngineDisable();
    StopAllRoutines();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!routine.valid()) return {};
    // Checked here because starting runs the routine up to its first wait; a refusal returns an
    // empty handle, which StopRoutine and IsRoutineRunning accept.
    if (!IsAlive() || !_gameObject || _destroyQueued || !_gameObject->IsLiveInHierarchy()) {
        Log::Notice(LogLevel::Warning, "Routine not started: " + ToString() + " is inactive or destroyed");
        return {};
    }
    return scene().routines().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    if (!handle || !_gameObject) return;
    scene().routines().Stop(handle);
}

void Component::StopAllRoutines() {
    if (_routineCount == 0 || !_gameObject) return;
    scene().routines().StopAll(this);
}

bool Component::IsRoutineRunning(RoutineHandle handle) const {
    return handle && _gameObject && scene().routines().IsRunning(handle);
}
