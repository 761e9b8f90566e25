// The zone round the standing trader: tells when the player steps in and out.
#pragma once
#include "platform/Component.h"
#include "platform/Event.h"

class PlayerController;

class ExtratraderTriggerModule : public Component {
public:
    Event<PlayerController*> OnEnterPlayer;
    Event<PlayerController*> OnExitPlayer;

    void SetActive(bool isActive);
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
};
