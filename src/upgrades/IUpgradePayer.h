// What an upgrade needs from whoever pays for it: the wallet's amounts and taking one unit.
#pragma once
#include <functional>
#include <glm/vec3.hpp>

class IStackable;
class Resource;
class Transform;

// The player controller implements this; tests use a plain wallet.
class IUpgradePayer {
public:
    virtual ~IUpgradePayer() = default;
    // Amount of that kind in the main wallet (0 when the wallet has no such entry).
    virtual int GetCount(Resource* kind) const = 0;
    // Takes one unit of resource from the wallet and sends its item towards parent.
    virtual IStackable* SpendMoney(Resource* resource, Transform* parent, glm::vec3 localPosition,
                                   std::function<void(IStackable*)> onEndMove, int weight, bool isPlayAnimation) = 0;
};
