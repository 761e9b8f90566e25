/*
 * Turns trigger contacts of objects tagged "Player" into enter and exit events. Entering also
 * needs a PlayerController found through IBuyer, while leaving checks the tag alone and passes no
 * player.
 */
#include "world/PersonalUpgradeTrigger.h"
#include "platform/GameObject.h"
#include "platform/physics/Collider.h"
#include "player/PlayerController.h"
#include "world/IBuyer.h"

void PersonalUpgradeTrigger::OnTriggerEnter(Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    auto* player = dynamic_cast<PlayerController*>(IBuyer::FromCollider(other));
    if (player) OnEnterPlayer.Invoke(player);
}

void PersonalUpgradeTrigger::OnTriggerExit(Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    OnExitPlayer.Invoke();
}
