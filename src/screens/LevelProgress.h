// A strip of level icons over a bar: the levels of one group, the current one marked.
#pragma once
#include <vector>
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Scene.h"
#include "screens/ProgressbarModule.h"

class GameObject;
class LevelIcon;

class LevelProgress : public Component {
public:
    ProgressbarModule progressbarModule;
    // Parent of the icons made from the template.
    Ref<GameObject> baseLevelIcons;
    // Builds one icon (its root carries a LevelIcon).
    Template levelIconTemplate;
    Ref<LevelIcon> levelIcon;
    Ref<LevelIcon> bonusIcon;
    float fillDuration = 1.0f;
    std::vector<Ref<LevelIcon>> levelIcons;

    // numLvlInGroup: the current level's index within a group of countLvlsInGroup levels.
    void Init(int numLvlInGroup, int countLvlsInGroup);
    // Marks the current level done and, unless it was the last, fills on to the next one.
    void NextLevelAnimation();

    int numLvlInGroup() const { return _numLvlInGroup; }
    int countLvlsInGroup() const { return _countLvlsInGroup; }

private:
    LevelIcon* IconAt(int index) const;

    int _numLvlInGroup = 0;
    int _countLvlsInGroup = 0;
};
