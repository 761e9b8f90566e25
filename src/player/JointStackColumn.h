// One upright column of a carried stack: a chain of sprung slots and the items riding on them.
#pragma once
#include <functional>
#include <memory>
#include <vector>
#include <glm/glm.hpp>
#include "platform/Component.h"
#include "platform/tween/Tween.h"
#include "player/JointSettings.h"
#include "player/JointStackSlot.h"

class IStackable;
class Resource;
class StackCounter;
class Transform;

using StackItemAction = std::function<void(IStackable*)>;
using StackItemFilter = std::function<bool(IStackable*)>;

class JointStackColumn : public Component {
public:
    ~JointStackColumn() override;

    glm::vec3 OffsetForNextItem{1, 1, 1};
    JointSettings jointSettings;
    float slotMass = 300;
    StackCounter* stackCounter = nullptr;
    int maxColumnSize = 6;
    float capacity = 10;
    float alignColumnsDuration = 0;
    std::vector<IStackable*> Items;
    std::vector<std::unique_ptr<JointStackSlot>> Slots;

    virtual int ItemsCount() const = 0;
    virtual bool HasVisualPlace() const = 0;
    virtual std::vector<Resource*> TargetResources() const = 0;
    virtual void AddItem(IStackable* item, StackItemAction onEndAnim) = 0;
    virtual IStackable* RemoveItem(bool& isRemove, StackItemAction onAnimEnd, Transform* animTarget,
                                   glm::vec3 localPosition, StackItemFilter itemFilter, bool isPlayAnimation) = 0;

    // Adds units without items at once, as many as there is room for; returns how many.
    virtual int AddUnits(int count);

    // In double: a float cannot tell counts near the int range apart.
    bool HasPlace() const { return static_cast<double>(capacity) > ItemsCount(); }
    int VisibleItemsCount() const;
    bool CanTakeResource(Resource* kind) const;

    JointStackColumn* Init(glm::vec3 nextItemOffset, Transform* basePeople);
    virtual void Clear();
    void SetActiveItems(bool isActive);
    void MoveTo(glm::vec3 localPosition);
    void UpdateCounter();
    void RecalculateItemsPos();
    // The first free slot and its index; a new slot with index -1 when none is free.
    JointStackSlot* GetFreeSlot(int& number);
    JointStackSlot* CreateSlot(bool isAdd);
    void SetCapacity(float newCapacity) { capacity = newCapacity; }

    JointStackSlot* BaseSlot() const { return _emptySlot.get(); }
    bool IsActiveItems() const { return _isActiveItems; }

protected:
    // Shows or hides an item's object.
    static void SetItemActive(IStackable* item, bool active);
    static void DestroyItem(IStackable* item);

    Transform* _basePeople = nullptr;
    int _slotsCount = 0;
    std::unique_ptr<JointStackSlot> _emptySlot;
    Tween _moveTweneer;
    bool _isActiveItems = true;
};
