// The decorative money pool: a storage for a thousand items and bots that jump in, once, on a key.
#pragma once
#include <vector>
#include "platform/Component.h"
#include "platform/Routine.h"

class BotOnStorage;
class Storage;

class PlayerStorage : public Component {
public:
    Storage* storage = nullptr;
    std::vector<BotOnStorage*> bots;
    float nextJumpDelay = 0.5f;

    void Start() override;
    // Releasing J sends the bots in (a developer shortcut).
    void Update() override;
    bool IsJumped() const { return _isJumped; }

private:
    Routine JumpRoutine();
    bool _isJumped = false;
};
