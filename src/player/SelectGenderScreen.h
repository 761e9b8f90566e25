// The first-start look screen: colour arrows, and a confirm button that appears once a look is tapped.
#pragma once
#include "platform/Event.h"
#include "platform/Ref.h"
#include "screens/PanelBase.h"

class GameObject;

class SelectGenderScreen : public PanelBase {
public:
    Ref<GameObject> selectButton;
    Event<> OnSelectClick;
    Event<> OnLeftClick;
    Event<> OnRightClick;

    void EnableSelectButton();
    void SelectClickHandler() { OnSelectClick.Invoke(); }
    void LeftClickHandler() { OnLeftClick.Invoke(); }
    void RightClickHandler() { OnRightClick.Invoke(); }
};
