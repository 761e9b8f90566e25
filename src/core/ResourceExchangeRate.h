// Dollars paid for one unit of a resource kind.
#pragma once

class Resource;

struct ResourceExchangeRate {
    ResourceExchangeRate() = default;
    ResourceExchangeRate(Resource* resource_, int exchangeRate_) : resource(resource_), exchangeRate(exchangeRate_) {}

    Resource* resource = nullptr;
    int exchangeRate = 0;

    bool operator==(const ResourceExchangeRate&) const = default;
};
