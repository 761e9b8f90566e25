// Which of the player's two stacks an item goes to: the normal one or the cash-rain one.
#pragma once

enum class StackType : int {
    Main = 0,
    CashRain = 1,
};
