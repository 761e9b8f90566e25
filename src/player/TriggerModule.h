// The player's zone in normal play: rooms and storages.
#pragma once
#include "platform/Event.h"
#include "player/BasePlayerTrigger.h"

class PlayerController;
class Storage;

class TriggerModule : public BasePlayerTrigger {
public:
    Event<Storage*> OnEnterStorage;
    Event<> OnExitStorage;

    void Init(PlayerController* player) { Player = player; }
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    // Leaves the storage the zone stands in, as walking out would.
    void ForceStorageExit();
    bool IsInStorage() const { return _isInStorage; }

    PlayerController* Player = nullptr;

private:
    bool _isInStorage = false;
};
