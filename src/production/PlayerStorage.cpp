/*
 * Gives the storage room for 1000 units and, when J is released, sends the bots in one after
 * another.
 */
#include "production/PlayerStorage.h"
#include "platform/RoutineWaits.h"
#include "platform/input/Input.h"
#include "production/BotOnStorage.h"
#include "production/Storage.h"

void PlayerStorage::Start() {
    if (storage) storage->SetCapacity(1000);
}

void PlayerStorage::Update() {
    if (Input::GetKeyUp(Key::J)) StartRoutine(JumpRoutine());
}

Routine PlayerStorage::JumpRoutine() {
    // Once per run of the game.
    if (_isJumped) co_return;
    // Set before the first wait, so another key release meanwhile does nothing.
    _isJumped = true;
    for (BotOnStorage* bot : bots) {
        if (bot) bot->JumpInStorage();
        co_await WaitForSeconds(nextJumpDelay);
    }
}
