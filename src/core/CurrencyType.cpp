/*
 * Gives each enumerator the text that ListResources compares with kind names.
 */
#include "core/CurrencyType.h"

const char* CurrencyTypeName(CurrencyType type) {
    switch (type) {
        case CurrencyType::Exchange: return "Exchange";
        case CurrencyType::Ethereum: return "Ethereum";
        case CurrencyType::Dogecoin: return "Dogecoin";
        case CurrencyType::Dollar: return "Dollar";
    }
    // Reached only by a value outside the enumerators.
    return "";
}
