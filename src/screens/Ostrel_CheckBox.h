// A check box: a tap on its button flips it and reports the change.
#pragma once
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Ref.h"

class Animation;
class Button;
class GameObject;

class Ostrel_CheckBox : public Component {
public:
    // Scene decoration only; the box's logic does not play it.
    Ref<Animation> checkBoxAnimation;
    Ref<GameObject> checkMark;

    Event<> ChangeState;

    bool IsChecked() const { return _isChecked; }

    // Forgets every ChangeState subscriber, then shows the given state.
    void Init(bool isChecked);
    void ToogleChecked();
    // Only the mark follows; IsChecked stays.
    void ChangeChecked(bool isChecked);
    // What a tap on the box does.
    void Click();

    void Awake() override;
    void OnDestroy() override;

private:
    bool _isChecked = false;
    Ref<Button> _button;
    EventHandlerId _clickId = 0;
};
