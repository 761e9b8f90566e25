/*
 * Spreads carried resources over several columns and keeps the fuller ones in front. Init has to
 * create the columns before anything can be added or given a capacity. Adding takes the first
 * column that accepts the kind, removing searches from the last one back, and both can end in
 * AlignColumns, which reorders Columns itself and so also decides which column is tried next. The
 * upgrade level sets how much the CryptoColumn columns may hold.
 */
#include "player/MultiColumnJointStack.h"
#include <cmath>
#include <fmt/format.h>
#include "platform/Debug.h"
#include "platform/GameObject.h"
#include "platform/tween/Tweens.h"
#include "player/CryptoColumn.h"
#include "player/IStackable.h"

MultiColumnJointStack::~MultiColumnJointStack() { _moveTweneer.Kill(); }

void MultiColumnJointStack::Init(Transform* basePeople) {
    Columns.clear();
    std::vector<const Template*> templates;
    for (const Template& t : countingColumns) templates.push_back(&t);
    // The keeping column starts out last, which makes it the first one searched on removal until
    // AlignColumns changes the order.
    if (keepingColumn) templates.push_back(&keepingColumn);
    for (std::size_t i = 0; i < templates.size(); ++i) {
        if (!*templates[i]) continue;
        GameObject* root = scene().Instantiate(*templates[i], &transform());
        JointStackColumn* column = root ? root->GetComponent<JointStackColumn>() : nullptr;
        if (!column) continue;
        column->Init(OffsetBetweenColumnItems, basePeople);
        // Uses the template's index, so a skipped template leaves a gap: templates 0 and 2 stand
        // at 0 and 2 steps until AlignColumns moves the second to 1.
        column->transform().SetLocalPosition(DistBetweenColumns * ColumnsDirection * static_cast<float>(i));
        column->transform().SetLocalRotation(glm::quat(1, 0, 0, 0));
        Columns.push_back(column);
    }
    StartPos = transform().localPosition();
}

bool MultiColumnJointStack::HasPlaceForResource(Resource* kind) const {
    for (JointStackColumn* c : Columns)
        if (c->CanTakeResource(kind)) return true;
    return false;
}

// Asks more than HasPlaceForResource: a column may have room for units while it has none left to
// show them.
bool MultiColumnJointStack::HasVisualPlaceFor(Resource* kind) const {
    for (JointStackColumn* c : Columns)
        if (c->CanTakeResource(kind) && c->HasVisualPlace()) return true;
    return false;
}

bool MultiColumnJointStack::AddItemToStack(IStackable* item, StackItemAction onEndAnim) {
    Resource* kind = item ? item->GetResource() : nullptr;
    for (JointStackColumn* c : Columns) {
        if (!c->CanTakeResource(kind)) continue;
        // Moving the callback inside the loop is fine because the method returns right after the
        // first column that accepts. When no column does, the callback is not called here and the
        // item is left as it was.
        c->AddItem(item, std::move(onEndAnim));
        OnAddResource.Invoke(item);
        AlignColumns();
        return true;
    }
    Debug::Log("<color=red>Stack is full</color>");
    return false;
}

// Adds one unit without an object, and unlike AddItemToStack it does not raise OnAddResource.
bool MultiColumnJointStack::AddResource(Resource* kind) {
    for (JointStackColumn* c : Columns) {
        if (!c->CanTakeResource(kind)) continue;
        c->AddItem(nullptr, nullptr);
        AlignColumns();
        return true;
    }
    Debug::Log("<color=red>Stack is full</color>");
    return false;
}

int MultiColumnJointStack::AddResources(Resource* kind, int count) {
    int added = 0;
    // Each column is offered what the earlier ones left over: with room for 3 and 10 and a count
    // of 5, the first takes 3 and the second 2. A count of 0 or less adds nothing and logs
    // nothing.
    for (JointStackColumn* c : Columns)
        if (added < count && c->CanTakeResource(kind)) added += c->AddUnits(count - added);
    if (added > 0) AlignColumns();
    if (added < count) Debug::Log("<color=red>Stack is full</color>");
    return added;
}

IStackable* MultiColumnJointStack::RemoveItemFromStack(Transform* animTarget, glm::vec3 localPosition,
                                                       const StackItemAction& onEndAnim,
                                                       const StackItemFilter& itemFilter, bool isPlayAnimation) {
    for (int i = static_cast<int>(Columns.size()) - 1; i >= 0; --i) {
        JointStackColumn* c = Columns[static_cast<std::size_t>(i)];
        if (c->ItemsCount() == 0) continue;
        bool isRemove = false;
        IStackable* item = c->RemoveItem(isRemove, onEndAnim, animTarget, localPosition, itemFilter, isPlayAnimation);
        if (item) AlignColumns();
        // isRemove ends the search, not the item, so a null result can also mean that a column
        // gave up a unit without an object. Columns that refuse, for instance through the filter,
        // pass the search on to the one before.
        if (isRemove) return item;
    }
    Debug::Log("<color=red>Stack is empty</color>");
    return nullptr;
}

void MultiColumnJointStack::Clear() {
    for (JointStackColumn* c : Columns) c->Clear();
}

void MultiColumnJointStack::SetActive(bool isActive) {
    for (JointStackColumn* c : Columns) c->SetActiveItems(isActive);
}

void MultiColumnJointStack::AlignColumns() {
    const std::size_t n = Columns.size();
    const float p = maxProportion;
    // A bubble sort over neighbours, fullest first: each pass settles one more place at the end,
    // so the next can stop one pair earlier.
    for (std::size_t i = 1; i < n; ++i)
        for (std::size_t j = 0; j + i < n; ++j) {
            // Counts are capped at maxColumnSize, so with a size of 6 columns of 20 and 6 units
            // rank as equal. For a maxProportion of 1.5, 4 before 5 stays (1.25) and 4 before 6
            // swaps (1.5). An empty column gives way to whatever follows, and that test also comes
            // first to avoid dividing by zero.
            const float a = static_cast<float>(Columns[j]->VisibleItemsCount());
            const float b = static_cast<float>(Columns[j + 1]->VisibleItemsCount());
            // Only a clearly fuller column overtakes, so similar columns do not trade places back and forth.
            if (std::fabs(a) <= 1e-6f || b / a >= p) std::swap(Columns[j], Columns[j + 1]);
        }
    for (std::size_t i = 0; i < n; ++i)
        Columns[i]->MoveTo(DistBetweenColumns * ColumnsDirection * static_cast<float>(i));
}

int MultiColumnJointStack::GetFilledColumnsCount() const {
    int count = 0;
    for (JointStackColumn* c : Columns)
        if (c->ItemsCount() > 0) ++count;
    return count;
}

void MultiColumnJointStack::AnimMoveStackTo(glm::vec3 localPosition) {
    // The old slide is stopped first, or two tweens would pull the same transform to different
    // places.
    _moveTweneer.Kill();
    if (AlignColumnsDuration <= 0) {
        transform().SetLocalPosition(localPosition);
        return;
    }
    _moveTweneer = DOLocalMove(transform(), localPosition, AlignColumnsDuration);
    _moveTweneer.SetEase(Ease::Linear);
}

void MultiColumnJointStack::SetConfig(int startUpgradePrice, float stepUpgradeIncrease, float stageIncrease,
                                      float startStep, int startUpgradeCapacity, float deafultUpgradeCapacity) {
    UpgradeSettings.StartPrice = startUpgradePrice;
    // The period is a whole number, so a fraction in the config is cut off: 3.7 becomes 3.
    UpgradeSettings.SetIncreaseXAdditionPeriod(static_cast<int>(stepUpgradeIncrease));
    UpgradeSettings.IncreaseXAdditionValue = stageIncrease;
    UpgradeSettings.PriceX = startStep;
    UpgradeSettings.StartCapacity = startUpgradeCapacity;
    UpgradeSettings.UpgradeStatValueStep = deafultUpgradeCapacity;
}

// Changes only the settings; the columns keep their capacity until SetCharacteristics runs again.
void MultiColumnJointStack::SetStartCapactiy(int newCapacity, float capacityUpgradeStep) {
    UpgradeSettings.StartCapacity = newCapacity;
    UpgradeSettings.UpgradeStatValueStep = capacityUpgradeStep;
}

void MultiColumnJointStack::LoadData() {
    UpgradableBase::LoadData();
    SetCharacteristics();
}

void MultiColumnJointStack::Initialize() {
    // The level 0 record is in place before the base step runs, and the capacity is handed to the
    // columns last.
    Data = std::make_shared<ObjectData>();
    Data->level = 0;
    Data->price = CurrentPrice();
    UpgradableBase::Initialize();
    SetCharacteristics();
}

std::shared_ptr<SaveRecord> MultiColumnJointStack::GetData() { return UpgradableBase::GetData(); }

void MultiColumnJointStack::OnUpgradeHandler() {
    UpgradableBase::OnUpgradeHandler();
    SetCharacteristics();
}

// Reaches only the columns that exist by now, so it has no effect on capacity before Init. Without
// a stage the columns keep the capacity they have, but IsLoaded is set all the same.
void MultiColumnJointStack::SetCharacteristics() {
    Transform* parent = transform().parent();
    const std::string owner = parent ? parent->gameObject().name : gameObject().name;
    Debug::LogWarning(fmt::format("Setting capactiy for {0}: {1}", owner, Columns.size()));
    // The level limits what is carried as coins; notes stay unlimited, whichever column
    // happens to stand last, so no earned dollar is ever refused.
    if (CurrentStage())
        for (JointStackColumn* column : Columns)
            if (dynamic_cast<CryptoColumn*>(column))
                column->SetCapacity(static_cast<float>(CurrentStage()->Capacity()));
    IsLoaded = true;
}

std::vector<UpgradeDescription> MultiColumnJointStack::GetUpgradeDescription() {
    // Shows the stage's capacity, or 0 without a stage, and not the sum over the columns.
    const int capacity = CurrentStage() ? CurrentStage()->Capacity() : 0;
    const float step = CurrentUpgradeSettings().UpgradeStatValueStep;
    return {UpgradeDescription{"存储量:", std::to_string(capacity), "(+" + fmt::format("{}", step) + ")"}};
}
