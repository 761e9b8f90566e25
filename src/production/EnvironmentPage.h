// An upgrade screen used as a page of the decoration window: a room's looks, with what shows
// while the room is locked and what once it is open.
#pragma once
#include <vector>
#include "platform/Ref.h"
#include "production/UpgradeScreen.h"

class Chunk;

class EnvironmentPage : public UpgradeScreen {
public:
    Ref<Chunk> chunk;
    std::vector<Ref<GameObject>> lockedObjects;
    std::vector<Ref<GameObject>> unlockedObjects;

    // Called by the decoration window each time it is shown.
    void Init();
};
