// A stack column that keeps every item it holds; items above the visible height are hidden.
#pragma once
#include "player/JointStackColumn.h"

class CryptoColumn : public JointStackColumn {
public:
    std::vector<Resource*> targetResources;

    int ItemsCount() const override { return static_cast<int>(Items.size()); }
    bool HasVisualPlace() const override { return true; }
    std::vector<Resource*> TargetResources() const override { return targetResources; }
    void AddItem(IStackable* item, StackItemAction onEndAnim) override;
    IStackable* RemoveItem(bool& isRemove, StackItemAction onAnimEnd, Transform* animTarget, glm::vec3 localPosition,
                           StackItemFilter itemFilter, bool isPlayAnimation) override;
};
