/*
 * Turns trigger contacts into events: entering needs an IBuyer behind the collider, leaving goes
 * by the "Player" tag alone.
 */
#include "production/FarmTriggerModule.h"
#include "platform/GameObject.h"
#include "platform/physics/Collider.h"
#include "world/IBuyer.h"

void FarmTriggerModule::OnTriggerEnter(Collider& other) {
    if (IBuyer* player = IBuyer::FromCollider(other)) OnEnterPlayer.Invoke(player);
}

void FarmTriggerModule::OnTriggerExit(Collider& other) {
    if (other.gameObject().CompareTag("Player")) OnExitPlayer.Invoke();
}
