/*
 * Passes the event to the base trigger first, then reports a bonus item found on or above a
 * collider tagged Resource.
 */
#include "player/CashRainTriggerModule.h"
#include "platform/GameObject.h"
#include "platform/physics/Collider.h"
#include "player/Resource3D.h"

void CashRainTriggerModule::OnTriggerEnter(Collider& other) {
    BasePlayerTrigger::OnTriggerEnter(other);
    if (other.gameObject().tag != "Resource") return;
    Resource3D* item = other.gameObject().GetComponentInParent<Resource3D>();
    if (item && item->IsBonus()) OnEnterResource.Invoke(item);
}
