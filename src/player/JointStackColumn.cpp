/*
 * Keeps a vertical chain of hinged slots and seats the column's items on it, while the number of
 * units comes from the derived class through ItemsCount. Init has to run first, as it builds the
 * fixed base and the slots that GetFreeSlot hands out. RecalculateItemsPos then seats Items again
 * from the bottom, and UpdateCounter fits the label to the count and to the height of the pile.
 */
#include "player/JointStackColumn.h"
#include <algorithm>
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/physics/Rigidbody.h"
#include "platform/tween/Tweens.h"
#include "player/IStackable.h"
#include "player/StackCounter.h"

JointStackColumn::~JointStackColumn() { _moveTweneer.Kill(); }

int JointStackColumn::VisibleItemsCount() const { return std::clamp(ItemsCount(), 0, maxColumnSize); }

bool JointStackColumn::CanTakeResource(Resource* kind) const {
    const auto kinds = TargetResources();
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end() && HasPlace();
}

// HasPlace is asked again before each unit, so with capacity 10, 8 units held and count 5 the
// result is 2, given that each AddItem raises ItemsCount by one.
int JointStackColumn::AddUnits(int count) {
    int added = 0;
    for (; added < count && HasPlace(); ++added) AddItem(nullptr, nullptr);
    return added;
}

JointStackColumn* JointStackColumn::Init(glm::vec3 nextItemOffset, Transform* basePeople) {
    Items.clear();
    Slots.clear();
    OffsetForNextItem = nextItemOffset;
    _basePeople = basePeople;
    // The base, the visible places and one overflow place on top.
    CreateSlot(false);
    for (int i = 0; i < maxColumnSize + 1; ++i) CreateSlot(true);
    // In a fresh column with maxColumnSize 6, the base and seven slots leave _slotsCount at 8, so
    // the counter rests 8 offsets up.
    if (stackCounter) stackCounter->transform().SetLocalPosition(OffsetForNextItem * static_cast<float>(_slotsCount));
    return this;
}

JointStackSlot* JointStackColumn::CreateSlot(bool isAdd) {
    const int n = _slotsCount;
    auto slot = std::make_unique<JointStackSlot>();
    GameObject* go = scene().CreateGameObject("StackSlot", &transform());
    slot->position = &go->transform();
    slot->selfRigidbody = go->AddComponent<Rigidbody>();
    slot->selfRigidbody->SetMass(slotMass);
    go->transform().SetLocalPosition(OffsetForNextItem * static_cast<float>(n));
    go->transform().SetLocalRotation(glm::quat(1, 0, 0, 0));
    if (n > 0 && _basePeople) go->transform().SetParent(_basePeople, true);
    slot->SetAvaible();
    // A slot hangs from the topmost one so far. The base of a fresh column finds none and passes
    // null, which makes it the fixed end of the chain.
    JointStackSlot* lower = !Slots.empty() ? Slots.back().get() : _emptySlot.get();
    slot->CreateJoint(lower, jointSettings);
    JointStackSlot* raw = slot.get();
    if (isAdd) Slots.push_back(std::move(slot));
    else _emptySlot = std::move(slot);
    ++_slotsCount;
    return raw;
}

JointStackSlot* JointStackColumn::GetFreeSlot(int& number) {
    for (std::size_t i = 0; i < Slots.size(); ++i)
        if (Slots[i]->available) {
            number = static_cast<int>(i);
            return Slots[i].get();
        }
    number = -1;
    return CreateSlot(true);
}

void JointStackColumn::Clear() {
    for (auto& s : Slots) s->SetAvaible();
    Items.clear();
}

void JointStackColumn::SetActiveItems(bool isActive) {
    _isActiveItems = isActive;
    for (IStackable* item : Items) SetItemActive(item, isActive);
    if (stackCounter) stackCounter->SetActive(isActive);
}

void JointStackColumn::MoveTo(glm::vec3 localPosition) {
    _moveTweneer.Kill();
    if (alignColumnsDuration <= 0) {
        transform().SetLocalPosition(localPosition);
        return;
    }
    _moveTweneer = DOLocalMove(transform(), localPosition, alignColumnsDuration);
    _moveTweneer.SetEase(Ease::Linear);
}

void JointStackColumn::UpdateCounter() {
    if (!stackCounter) return;
    const int count = ItemsCount();
    // A count equal to the capacity is tested before zero, so a column with capacity 0 and no
    // units shows the maximum instead of being cleared.
    if (static_cast<double>(capacity) != count) {
        if (count != 0) stackCounter->SetCount(count);
        else stackCounter->Clear();
    } else {
        stackCounter->SetMaxCount();
    }
    // The height follows the item objects, not the units, and stops at maxColumnSize: 9 items with
    // an offset of 0.2 and a size of 6 give 1.2.
    stackCounter->MoveUp(OffsetForNextItem.y *
                         static_cast<float>(std::min(static_cast<int>(Items.size()), maxColumnSize)));
}

void JointStackColumn::RecalculateItemsPos() {
    for (auto& s : Slots) s->SetAvaible();
    for (IStackable* item : Items) {
        int number = 0;
        JointStackSlot* slot = GetFreeSlot(number);
        const bool onShow = number < maxColumnSize;
        // The overflow slot is left free, so later items find it again: with maxColumnSize 6,
        // items 0 to 5 take a slot each and the rest share slot 6, hidden. A null item takes up a
        // slot as well.
        if (onShow) slot->SetNotAvaible(item);
        if (!item) continue;
        // A hidden stack keeps its items hidden while they close up.
        SetItemActive(item, onShow && _isActiveItems);
        Transform& t = item->GetTransform();
        t.SetPosition(slot->position->position());
        t.SetParent(slot->position, true);
    }
}

void JointStackColumn::SetItemActive(IStackable* item, bool active) {
    if (item) item->GetTransform().gameObject().SetActive(active);
}

void JointStackColumn::DestroyItem(IStackable* item) {
    if (!item) return;
    GameObject& go = item->GetTransform().gameObject();
    go.scene().Destroy(&go);
}
