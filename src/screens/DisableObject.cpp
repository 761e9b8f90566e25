/*
 * Switches the target off when a collider tagged Player enters the trigger; nothing here switches
 * it back on.
 */
#include "screens/DisableObject.h"
#include "platform/GameObject.h"
#include "platform/physics/Collider.h"

void DisableObject::OnTriggerEnter(Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    if (GameObject* go = targetObject.Get()) go->SetActive(false);
}
