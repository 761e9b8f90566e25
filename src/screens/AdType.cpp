/*
 * Maps an ad placement to its fixed string through a switch, with a fallback behind it.
 */
#include "screens/AdType.h"

const char* AdTypeName(AdType type) {
    // There is no default case, so a compiler with switch warnings on can point out a new
    // placement without a name.
    switch (type) {
        case AdType::reward_regular: return "reward_regular";
        case AdType::reward_thief: return "reward_thief";
        case AdType::instant_unlock: return "instant_unlock";
        case AdType::electricity_problem: return "electricity_problem";
        case AdType::auto_exchange: return "auto_exchange";
        case AdType::extra_trader: return "extra_trader";
        case AdType::mine_boost: return "mine_boost";
        case AdType::special_coin: return "special_coin";
        case AdType::special_nft: return "special_nft";
        case AdType::cash_rain: return "cash_rain";
        case AdType::cash_rain_x3: return "cash_rain_x3";
    }
    // Reached by a value with no case, such as 11 cast to AdType.
    return "reward_regular";
}
