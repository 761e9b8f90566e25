// The player's zone during the cash rain: rooms and the falling bonus items.
#pragma once
#include "platform/Event.h"
#include "player/BasePlayerTrigger.h"

class Resource3D;

class CashRainTriggerModule : public BasePlayerTrigger {
public:
    Event<Resource3D*> OnEnterResource;

    void OnTriggerEnter(Collider& other) override;
};
