// A bot that is an upgradable object: its legs, touch zone, looks, resting spot and carried stack.
#pragma once
#include <fmt/format.h>
#include <functional>
#include "platform/Debug.h"
#include "platform/Ref.h"
#include "upgrades/UpgradableBase.h"
#include "workers/MoveNMModule.h"
#include "workers/SlaveTriggerModule.h"
#include "workers/SlaveVisualModule.h"

class IStackable;
class MultiColumnJointStack;
class Resource;
class Resource3D;
class Transform;

template <typename T, typename U, typename L>
class BaseBot : public UpgradableBase<T, U, L> {
public:
    // Scene data.
    MoveNMModule moveModule;
    Ref<SlaveTriggerModule> triggerModule;
    SlaveVisualModule visualModule;
    Transform* defaultPosition = nullptr;
    Ref<MultiColumnJointStack> stackModule;

    // Takes one item of the kind off the bot's stack and sends it to localPosition under parent.
    virtual IStackable* SpendMoney(Resource* resource, Transform* parent, glm::vec3 localPosition,
                                   std::function<void(IStackable*)> OnEndMove, bool isPlayAnimation) = 0;
    // Puts an item onto the bot's stack.
    virtual void AddMoney(Resource3D* resource3D) = 0;

    virtual void SetSpeed(float newSpeed) {
        // Seven significant digits, as the value reads in the log elsewhere ("3.3", not "3.3000002").
        Debug::LogError(fmt::format("New speed: {0:.7g}", newSpeed));
        moveModule.SetSpeed(newSpeed);
    }
};
