// A zone around a farm that reports the player coming in and going out.
#pragma once
#include "platform/Component.h"
#include "platform/Event.h"

class IBuyer;

class FarmTriggerModule : public Component {
public:
    Event<IBuyer*> OnEnterPlayer;
    Event<> OnExitPlayer;

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
};
