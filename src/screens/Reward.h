// The rewarded video of a reward panel: which location it plays at, and the way to play it.
#pragma once
#include <functional>
#include "platform/Component.h"
#include "screens/AdType.h"

class Reward : public Component {
public:
    using Action = std::function<void()>;

    AdType Type = AdType::reward_regular;

    // The video first; onApply runs only when it was watched to the end.
    void ApplyReward(Action onApply, Action onException);
    // onAdEnd when watched to the end; onException for no connection, no video, a skip or a failure
    // (after the pop-up the ads glue shows closes).
    void ShowAd(Action onAdEnd, Action onException);
    virtual void DenyReward(Action onDeny);
};
