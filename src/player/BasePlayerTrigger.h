// A trigger zone that moves with the player and reports the rooms it enters.
#pragma once
#include "platform/Component.h"
#include "platform/Event.h"

class BasePlayerTrigger : public Component {
public:
    Event<int> OnEnterChunk;

    void OnTriggerEnter(Collider& other) override;
    void SetActive(bool isActive);
};
