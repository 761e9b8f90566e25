// The result banner at the end of a level: "You won!" or "Fail!".
#pragma once
#include "platform/Component.h"
#include "platform/Ref.h"

class Text;

class FinishScreenUI : public Component {
public:
    Ref<Text> tbLvlResult;
    // The sibling place the banner takes when shown, which decides what draws over it.
    int hierarchyIndex = 1;

    void SetResult(bool isWin);
    // Bound in the scene; the banner itself does nothing on it.
    void NextLevel() {}
};
