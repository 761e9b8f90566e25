// The resource kinds that code has to find by name rather than by asset.
#pragma once

// The enumerator names double as the kind asset names that ListResources matches.
enum class CurrencyType : int {
    Exchange = 0,  // the kind the exchanger's Bitcoin rate applies to
    Ethereum = 1,
    Dogecoin = 2,
    Dollar = 3,  // receives the starting budget
};

// "Exchange", "Ethereum", "Dogecoin", "Dollar".
const char* CurrencyTypeName(CurrencyType type);
