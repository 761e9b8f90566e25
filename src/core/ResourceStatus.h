// Where an item last came to rest; worker bots pick up only items lying on a farm.
#pragma once

enum class ResourceStatus : int {
    OnFarm = 0,
    OnSlaveHouse = 1,
    OnBank = 2,
};
