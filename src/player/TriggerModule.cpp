/*
 * Turns contact with colliders tagged "Storage" into enter and exit events, remembering in
 * _isInStorage whether the zone is inside.
 */
#include "player/TriggerModule.h"
#include "platform/GameObject.h"
#include "platform/physics/Collider.h"
#include "production/Storage.h"

void TriggerModule::OnTriggerEnter(Collider& other) {
    BasePlayerTrigger::OnTriggerEnter(other);
    if (other.gameObject().tag != "Storage") return;
    // The Storage may sit on a parent of the collider; without one, no entry is reported.
    Storage* storage = other.gameObject().GetComponentInParent<Storage>();
    if (!storage) return;
    OnEnterStorage.Invoke(storage);
    _isInStorage = true;
}

void TriggerModule::OnTriggerExit(Collider& other) {
    if (other.gameObject().tag != "Storage") return;
    OnExitStorage.Invoke();
    _isInStorage = false;
}

void TriggerModule::ForceStorageExit() {
    // Keeps a forced exit from raising the event when outside.
    if (!_isInStorage) return;
    OnExitStorage.Invoke();
    _isInStorage = false;
}
