/*
 * Turns collider contacts into player events. The tag test drops other objects first, then the
 * buyer found from the collider must really be a PlayerController, so listeners get a valid player
 * and never null.
 */
#include "events/ExtratraderTriggerModule.h"
#include "platform/GameObject.h"
#include "platform/physics/Collider.h"
#include "player/PlayerController.h"
#include "world/IBuyer.h"

void ExtratraderTriggerModule::SetActive(bool isActive) { gameObject().SetActive(isActive); }

void ExtratraderTriggerModule::OnTriggerEnter(Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    if (auto* player = dynamic_cast<PlayerController*>(IBuyer::FromCollider(other))) OnEnterPlayer.Invoke(player);
}

void ExtratraderTriggerModule::OnTriggerExit(Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    if (auto* player = dynamic_cast<PlayerController*>(IBuyer::FromCollider(other))) OnExitPlayer.Invoke(player);
}
