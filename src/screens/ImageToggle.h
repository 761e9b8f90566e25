// An on/off switch: a button that flips it and a mark shown while it is on.
#pragma once
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Ref.h"

class Button;
class GameObject;

class ImageToggle : public Component {
public:
    Ref<GameObject> CheckObject;
    Ref<Button> CheckButton;
    bool Active = false;

    Event<> OnCheck;
    Event<> OnUncheck;

    // Raises OnCheck or OnUncheck even when the state did not change.
    void SetStatus(bool active);
    void UpdateStatus();

    void Start() override;
    void OnDestroy() override;

private:
    EventHandlerId _clickId = 0;
};
