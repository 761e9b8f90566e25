// An amount of one resource kind, shared by reference (a wallet entry sees later changes).
#pragma once

class Resource;

class ResourceCount {
public:
    ResourceCount(Resource* resource_, int count_) : resource(resource_), count(count_) {}

    Resource* resource;
    int count;
};
