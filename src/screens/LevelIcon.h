// One icon of the level-progress strip: a "current" mark and a "success" mark that pops in.
#pragma once
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/tween/Tween.h"
#include "screens/LevelStatus.h"

class GameObject;

class LevelIcon : public Component {
public:
    Ref<GameObject> currentImage;
    Ref<GameObject> successImage;
    float sizeCoef = 1.0f;

    // The place MoveAndEnable flies an icon in from.
    void Init(GameObject* startPosition);
    void SetStatusIcon(LevelStatus status, float duration);
    // Shows the icon growing from nothing to its scale in half the duration.
    void ChangeSizeEnable(GameObject* icon, float duration);
    // Shows the icon at the start place, enlarged, and brings it home in three steps.
    void MoveAndEnable(GameObject* icon, float duration);

    GameObject* startPosition() const { return _startPosition.Get(); }

private:
    Ref<GameObject> _startPosition;
};
