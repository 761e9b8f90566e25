// A stack column that counts units: only the visible ones exist as items, the rest are a number.
#pragma once
#include "player/JointStackColumn.h"

class DollarColumn : public JointStackColumn {
public:
    Resource* targetResource = nullptr;

    int ItemsCount() const override { return _itemsCount; }
    bool HasVisualPlace() const override { return _itemsCount < maxColumnSize; }
    std::vector<Resource*> TargetResources() const override { return {targetResource}; }
    void AddItem(IStackable* item, StackItemAction onEndAnim) override;
    IStackable* RemoveItem(bool& isRemove, StackItemAction onAnimEnd, Transform* animTarget, glm::vec3 localPosition,
                           StackItemFilter itemFilter, bool isPlayAnimation) override;
    void Clear() override;
    // Past the places on show a unit is only a number: any amount costs one step.
    int AddUnits(int count) override;

private:
    int _itemsCount = 0;
};
