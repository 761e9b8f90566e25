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
    // Each item's first child (its look) drops from this height when the group comes on, the
    // items one after another, so the money is seen falling.
    float fallHeight = 9.0f;
    float fallTime = 1.2f;
    float fallStagger = 0.35f;

    // Remembers each item's start place.
    void Init();
    // On: the group shows and every item is back at its start place, ready to be picked up.
    void SetActive(bool isActive);
};
