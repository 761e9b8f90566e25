// One group of bonus items of the cash rain, placed in the world; every rain puts them back where they were first put.
#pragma once
#include <vector>
#include "platform/Component.h"
#include "platform/Ref.h"

class BonusResource;

class CashRainMoney : public Component {
public:
    // Scene data.
    std::vector<Ref<BonusResource>> resources;

    // Remembers each item's start place.
    void Init();
    // On: the group shows and every item is back at its start place, ready to be picked up.
    void SetActive(bool isActive);
};
