// A saved amount: the kind's number in ListResources and the amount.
#pragma once

class ResourceData {
public:
    ResourceData() = default;
    ResourceData(int numberResource_, int countResource_)
        : numberResource(numberResource_), countResource(countResource_) {}

    int numberResource = 0;
    int countResource = 0;
};
