// The special coin: never carried; standing on its pad offers a reward, declining still gives a little.
#pragma once
#include <functional>
#include <glm/vec2.hpp>
#include "platform/Event.h"
#include "platform/Ref.h"
#include "player/Resource3D.h"

class BuyTrigger;
class GameObject;
class IBuyer;

class SuperCoinResource3D : public Resource3D {
public:
    // Shows the reward offer: (player, accept, decline, units offered, room id). The canvas's
    // special-coin panel is plugged in here; without one nothing is offered.
    using RewardPanel = std::function<void(PlayerController*, std::function<void()>, std::function<void()>, int, int)>;
    RewardPanel RewardWindow;
    int ApplyRewardSize = 0;
    int DenyRewardSize = 0;
    Resource* RewardResource = nullptr;
    float RewardSpawnRadius = 2.0f;
    glm::vec2 JumpForceRange{2.0f, 5.0f};
    glm::vec2 JumpDurationRange{0.5f, 1.0f};
    Ref<BuyTrigger> Trigger;
    Ref<GameObject> Cam;
    float DestroyDelay = 2.0f;
    float RewardMultiplier = 1.0f;
    int MinRewardSize = 100;
    Event<> OnRemove;

    ~SuperCoinResource3D() override;

    using Resource3D::Init;
    void Init(int exchangeRateUpgradePrice, int roomId);
    void LoadConfig();
    void ShowInterstitial(PlayerController* player);
    void SpawnRewardResources(PlayerController* player);
    void GiveDenyReward(PlayerController* player);
    void DestroyWithDelay(float delay);
    void Destroy() override;
    // A special coin never goes onto a stack.
    void Pickup(PlayerController*, const std::function<void(Resource3D*)>&) override {}

    // The reward the panel offers for an upgrade price.
    int RewardFor(int exchangeRateUpgradePrice) const;

private:
    void StepOn(IBuyer* buyer);
    void StepOff(IBuyer* buyer);
    void SetCam(bool on);

    int _exchangeRateUpgradePrice = 0;
    int _roomId = 0;
    EventHandlerId _enterId = 0, _exitId = 0;
    bool _removed = false;
};
