/*
 * Applies one on/off state to the listed objects, either immediately or from a tween sequence
 * whose stored handle lets a newer request or the destructor cancel it.
 */
#include "core/ObjectsActivatorModule.h"

ObjectsActivatorModule::~ObjectsActivatorModule() {
    // The pending callback points at this module; it must not outlive it.
    TweenEngine::Kill(_activateSequence, false);
}

void ObjectsActivatorModule::SetActiveObjects(bool isActive, bool isWithDelay) {
    TweenEngine::Kill(_activateSequence, false);
    _activateSequence = {};
    if (!isWithDelay) {
        SetActiveObjects(isActive);
        return;
    }
    _activateSequence = TweenEngine::CreateSequence();
    TweenEngine::AppendInterval(_activateSequence, isActive ? enableDelay : disableDelay);
    // isActive is captured by value, so the callback applies the state asked for when the delay
    // began.
    TweenEngine::AppendCallback(_activateSequence, [this, isActive] { SetActiveObjects(isActive); });
}

void ObjectsActivatorModule::SetActiveObjects(bool isActive) {
    for (auto& obj : switchedObjects)
        if (GameObject* go = obj.Get()) go->SetActive(isActive);
}
