#include "world/BuyTrigger.h"
#include "platform/GameObject.h"
#include "platform/RoutineWaits.h"
#include "platform/physics/Collider.h"
#include "world/IBuyer.h"

void BuyTrigger::OnTriggerEnter(Collider& other) {
    IBuyer* player = IBuyer::FromCollider(other);
    if (!player) return;
    StopAllRoutines();
    StartRoutine(EnterRoutine(player));
}

void BuyTrigger::OnTriggerExit(Collider& other) {
    IBuyer* player = IBuyer::FromCollider(other);
    if (!player) return;
    OnExitPlayer.Invoke(player);
    // A pending entry never fires once the player has left.
    StopAllRoutines();
}

Routine BuyTrigger::EnterRoutine(IBuyer* player) {
    // Moving again after standing still does not restart the wait.
    co_await WaitUntil([player] { return !player->IsMove(); });
    co_await WaitForSeconds(EnterDelay);
    OnEnterPlayer.Invoke(player);
}

void BuyTrigger::Activate() { gameObject().SetActive(true); }

void BuyTrigger::Deactivate() { gameObject().SetActive(false); }
