#include "player/DollarColumn.h"
#include <algorithm>
#include <limits>
#include "player/IStackable.h"

void DollarColumn::AddItem(IStackable* item, StackItemAction onEndAnim) {
    int number = 0;
    JointStackSlot* slot = GetFreeSlot(number);
    const bool overflow = !(number < maxColumnSize);
    if (!overflow) {
        slot->SetNotAvaible(item);
        Items.push_back(item);
    }
    if (item) {
        SetItemActive(item, _isActiveItems);
        // Units past the visible height only count: their item is gone once it lands.
        item->MoveToStackAnimation(*slot->position, [item, onEndAnim, overflow] {
            if (onEndAnim) onEndAnim(item);
            if (overflow) DestroyItem(item);
        });
    }
    ++_itemsCount;
    UpdateCounter();
}

IStackable* DollarColumn::RemoveItem(bool& isRemove, StackItemAction onAnimEnd, Transform* animTarget,
                                     glm::vec3 localPosition, StackItemFilter itemFilter, bool isPlayAnimation) {
    isRemove = false;
    if (_itemsCount == 0) return nullptr;
    // One kind per column: the bottom item on show stands for every unit.
    if (itemFilter && !Items.empty() && Items.front() && !itemFilter(Items.front())) return nullptr;
    isRemove = true;
    IStackable* removed = nullptr;
    if (static_cast<int>(Items.size()) == _itemsCount) {
        removed = Items.back();
        Items.pop_back();
        RecalculateItemsPos();
    }
    --_itemsCount;
    if (!removed) {
        if (onAnimEnd) onAnimEnd(nullptr);
    } else if (isPlayAnimation && animTarget) {
        removed->RemoveFromStackAnimation(*animTarget, localPosition, [removed, onAnimEnd] {
            if (onAnimEnd) onAnimEnd(removed);
        });
    } else {
        if (onAnimEnd) onAnimEnd(removed);
        DestroyItem(removed);
    }
    UpdateCounter();
    return removed;
}

void DollarColumn::Clear() {
    JointStackColumn::Clear();
    // An emptied column holds no units either, or the next removals would hand out nothing.
    _itemsCount = 0;
}

int DollarColumn::AddUnits(int count) {
    int added = 0;
    // Places on show still free take their units one by one, as AddItem would.
    while (added < count && HasPlace() && HasVisualPlace()) {
        AddItem(nullptr, nullptr);
        ++added;
    }
    const double room = std::min(static_cast<double>(capacity) - _itemsCount,
                                 static_cast<double>(std::numeric_limits<int>::max() - _itemsCount));
    const int rest = static_cast<int>(std::clamp(static_cast<double>(count - added), 0.0, std::max(room, 0.0)));
    if (rest == 0) return added;
    _itemsCount += rest;
    UpdateCounter();
    return added + rest;
}
