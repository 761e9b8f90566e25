// The personal-upgrade station's zone: tells when the player steps in and out, without waiting for a stop.
#pragma once
#include "platform/Component.h"
#include "platform/Event.h"

class PlayerController;

class PersonalUpgradeTrigger : public Component {
public:
    Event<PlayerController*> OnEnterPlayer;
    Event<> OnExitPlayer;

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
};
