/*
 * Keeps every added unit in Items, null ones included, so the count is the list's size. AddItem()
 * sends an item to its slot and hides it past the visible height, while RemoveItem() takes the
 * topmost match and closes the gap.
 */
#include "player/CryptoColumn.h"
#include "player/IStackable.h"

void CryptoColumn::AddItem(IStackable* item, StackItemAction onEndAnim) {
    Items.push_back(item);
    SetItemActive(item, _isActiveItems);
    int number = 0;
    JointStackSlot* slot = GetFreeSlot(number);
    // With a maxColumnSize of 10, slot numbers up to 9 show and 10 overflows, leaving no slot
    // reserved.
    const bool overflow = !(number < maxColumnSize);
    if (!overflow) slot->SetNotAvaible(item);
    // A unit added without an item still counts; it just has nothing to show.
    if (!item) {
        UpdateCounter();
        return;
    }
    // Past the visible height the item lands on the overflow place and disappears there.
    item->MoveToStackAnimation(*slot->position, [item, onEndAnim, overflow] {
        if (onEndAnim) onEndAnim(item);
        if (overflow) SetItemActive(item, false);
    });
    UpdateCounter();
}

IStackable* CryptoColumn::RemoveItem(bool& isRemove, StackItemAction onAnimEnd, Transform* animTarget,
                                     glm::vec3 localPosition, StackItemFilter itemFilter, bool isPlayAnimation) {
    isRemove = false;
    if (Items.empty()) return nullptr;
    int index = -1;
    // Searched from the top; a filter skips null units, but without one the last entry goes even
    // if it is null.
    for (int i = static_cast<int>(Items.size()) - 1; i >= 0; --i)
        if (!itemFilter || (Items[static_cast<std::size_t>(i)] && itemFilter(Items[static_cast<std::size_t>(i)]))) {
            index = i;
            break;
        }
    if (index < 0) return nullptr;
    IStackable* item = Items[static_cast<std::size_t>(index)];
    if (!item) {
        if (onAnimEnd) onAnimEnd(nullptr);
    } else if (isPlayAnimation && animTarget) {
        item->RemoveFromStackAnimation(*animTarget, localPosition, [item, onAnimEnd] {
            if (onAnimEnd) onAnimEnd(item);
        });
    } else {
        // The callback runs first, while the item still exists.
        if (onAnimEnd) onAnimEnd(item);
        DestroyItem(item);
    }
    Items.erase(Items.begin() + index);
    RecalculateItemsPos();
    UpdateCounter();
    isRemove = true;
    return item;
}
