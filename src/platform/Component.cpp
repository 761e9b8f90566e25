#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"

Component::~Component() = default;

Transform& Component::transform() const { return _gameObject->transform(); }
Scene& Component::scene() const { return _gameObject->scene(); }
const std::string& Component::name() const { return _gameObject->name; }

bool Component::isActiveAndEnabled() const {
    return _enabled && !_destroyQueued && _gameObject && _gameObject->activeInHierarchy();
}

std::string Component::ToString() const { return _gameObject ? _gameObject->name : "Component"; }

void Component::SetEnabled(bool value) {
    if (_enabled == value) return;
    _enabled = value;
    if (!_gameObject || !_gameObject->activeInHierarchy()) return;
    if (value) EngineEnable();
    else EngineDisable();
}

void Component::EngineEnable() {
    if (_destroyQueued || _enabledCalled) return;
    _enabledCalled = true;
    OnEnable();
}

void Component::EngineDisable() {
    if (!_enabledCalled) return;
    _enabledCalled = false;
    OnDisable();
}
