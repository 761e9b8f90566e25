// What buildings need from the player who stands on their pads: the wallet, stillness, paying times, the head bar.
#pragma once
#include <functional>
#include "upgrades/IUpgradePayer.h"

class Collider;

// The player controller implements this; tests use a small wallet on a trigger collider.
class IBuyer : public IUpgradePayer {
public:
    virtual bool IsMove() const = 0;
    // Shortest and longest time one payment on a pad takes, seconds.
    virtual float MinSpendMoneyTime() const = 0;
    virtual float MaxSpendMoneyTime() const = 0;
    // Fills the bar over the head; onEndFill runs when it is full, onReset if it is emptied first.
    virtual void FillProgress(std::function<void()> onEndFill, std::function<void()> onReset) = 0;
    virtual void EmptyProgress() = 0;

    // The buyer that owns a collider tagged "Player": a component on its object or a parent.
    static IBuyer* FromCollider(const Collider& other);
};
