// Where a rewarded video plays; the value's name is the location the ads service is told.
#pragma once

enum class AdType : int {
    reward_regular = 0,
    reward_thief = 1,
    instant_unlock = 2,
    electricity_problem = 3,
    auto_exchange = 4,
    extra_trader = 5,
    mine_boost = 6,
    special_coin = 7,
    special_nft = 8,
    cash_rain = 9,
    cash_rain_x3 = 10,
};

// "reward_regular" … "cash_rain_x3"; "reward_regular" for a value outside the list.
const char* AdTypeName(AdType type);
