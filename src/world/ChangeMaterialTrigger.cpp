/*
 * Gives the listed objects their second material when a collider tagged Player enters the zone and
 * their first when one leaves; colliders with other tags change nothing.
 */
#include "world/ChangeMaterialTrigger.h"
#include "platform/GameObject.h"
#include "platform/physics/Collider.h"

void ChangeMaterialTrigger::SetTypeMaterials(bool isFirst) {
    for (const ChangeMaterialObject& object : changeMaterialObjects) {
        if (isFirst) object.SetFirstMaterial();
        else object.SetSecondMaterial();
    }
}

void ChangeMaterialTrigger::OnTriggerEnter(Collider& other) {
    if (other.gameObject().CompareTag("Player")) SetTypeMaterials(false);
}

void ChangeMaterialTrigger::OnTriggerExit(Collider& other) {
    if (other.gameObject().CompareTag("Player")) SetTypeMaterials(true);
}
