// What a money reward needs from whoever it pays: items landing on the main stack, and units
// promised but not yet handed over counted as held (a save in the middle of a payout keeps them).
#pragma once
#include <functional>
#include <glm/vec3.hpp>

class Resource;

// The player controller implements this.
class IRewardReceiver {
public:
    virtual ~IRewardReceiver() = default;
    // One item of kind appears at the receiver and jumps to landingOffset (its local space);
    // when it lands it joins the main stack and count - 1 more units follow it there. These
    // units leave what HoldReward promised. onAddResource runs once per unit added.
    virtual void AddRewardResource(Resource* kind, int count, glm::vec3 landingOffset,
                                   std::function<void()> onAddResource) = 0;
    // Promises units still to come through AddRewardResource.
    virtual void HoldReward(Resource* kind, int units) = 0;
};
