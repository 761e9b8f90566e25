// The player's state as a plain document for testers: wallet, stack columns, position and mode.
#pragma once
#include <nlohmann/json.hpp>

class PlayerController;

class PlayerStateReport {
public:
    // {"wallet": {kind: amount}, "stack": [{"kinds", "count", "shown", "capacity", "counter"}],
    //  "stackTotal", "cashRainWallet", "position", "moving", "inStorage", "collectedMoney", "room"}
    static nlohmann::json ToJson(PlayerController& player);
};
