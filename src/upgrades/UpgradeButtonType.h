// Which upgrade-screen button serves an upgradable object.
#pragma once

enum class UpgradeButtonType : int {
    Default = 0,
    Speed = 1,
    Capacity = 2,
    Rate = 3,
    Slave = 4,
    ExchangeSpeed = 5,
};
