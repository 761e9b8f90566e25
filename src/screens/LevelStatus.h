// The state a level icon shows on the level-progress strip.
#pragma once

enum class LevelStatus {
    None = 0,
    Current = 1,
    Success = 2,
};
