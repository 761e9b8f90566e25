// A pad on the floor: the player who stands still on it for a moment is reported, and again when leaving.
#pragma once
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Routine.h"

class IBuyer;

class BuyTrigger : public Component {
public:
    float EnterDelay = 0.4f;

    Event<IBuyer*> OnEnterPlayer;
    Event<IBuyer*> OnExitPlayer;

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    void Activate();
    void Deactivate();

private:
    Routine EnterRoutine(IBuyer* player);
};
