// The swaying pile a character carries: one sprung column per kind of item, side by side.
#pragma once
#include <functional>
#include <vector>
#include <glm/glm.hpp>
#include "platform/Event.h"
#include "platform/Scene.h"
#include "platform/tween/Tween.h"
#include "player/JointStackColumn.h"
#include "upgrades/ObjectData.h"
#include "upgrades/StackUpgradeStages.h"
#include "upgrades/UpgradableBase.h"
#include "upgrades/UpgradeStageSettings.h"

class IStackable;
class Resource;

class MultiColumnJointStack
    : public UpgradableBase<ObjectData, StackUpgradeStages<StorageUpgradeStageSettings>, StorageUpgradeStageSettings> {
public:
    float DistBetweenColumns = 1;
    glm::vec3 ColumnsDirection{1, 0, 0};
    glm::vec3 OffsetBetweenColumnItems{0.0f};
    // Counting columns are created first, in list order; the keeping column last.
    std::vector<Template> countingColumns;
    Template keepingColumn;
    float AlignColumnsDuration = 0;
    float maxProportion = 2;
    Event<IStackable*> OnAddResource;
    bool IsLoaded = false;
    glm::vec3 StartPos{0.0f};
    std::vector<JointStackColumn*> Columns;

    ~MultiColumnJointStack() override;

    void Init(Transform* basePeople);
    bool HasPlaceForResource(Resource* kind) const;
    bool HasVisualPlaceFor(Resource* kind) const;
    bool AddItemToStack(IStackable* item, StackItemAction onEndAnim);
    bool AddResource(Resource* kind);
    // Adds units without items at once, as many as the columns for the kind have room for;
    // returns how many.
    int AddResources(Resource* kind, int count);
    IStackable* RemoveItemFromStack(Transform* animTarget, glm::vec3 localPosition, const StackItemAction& onEndAnim,
                                    const StackItemFilter& itemFilter, bool isPlayAnimation);
    void Clear();
    void SetActive(bool isActive);
    void AlignColumns();
    int GetFilledColumnsCount() const;
    void AnimMoveStackTo(glm::vec3 localPosition);

    void SetConfig(int startUpgradePrice, float stepUpgradeIncrease, float stageIncrease, float startStep,
                   int startUpgradeCapacity, float deafultUpgradeCapacity);
    void SetStartCapactiy(int newCapacity, float capacityUpgradeStep);

    void Initialize() override;
    std::shared_ptr<SaveRecord> GetData() override;
    std::vector<UpgradeDescription> GetUpgradeDescription() override;
    void SetCharacteristics();

protected:
    void LoadData() override;
    void OnUpgradeHandler() override;

private:
    Tween _moveTweneer;
};
