/*
 * A tap runs Click, which flips the state, updates the mark and only then raises ChangeState, so a
 * subscriber that reads IsChecked gets the new value.
 */
#include "screens/Ostrel_CheckBox.h"
#include "platform/GameObject.h"
#include "platform/ui/Button.h"

void Ostrel_CheckBox::Awake() {
    // The box is tapped through the button on its own object.
    if (Button* b = gameObject().GetComponent<Button>()) {
        _button = b;
        _clickId = b->onClick.Subscribe([this] { Click(); });
    }
}

void Ostrel_CheckBox::OnDestroy() {
    // The handler captures this, so it must leave the button before the box goes away.
    if (Button* b = _button.Get(); b && _clickId) b->onClick.Unsubscribe(_clickId);
    _clickId = 0;
}

void Ostrel_CheckBox::Init(bool isChecked) {
    // Subscribe after Init, which raises no ChangeState itself.
    ChangeState.Clear();
    _isChecked = isChecked;
    ChangeChecked(isChecked);
}

void Ostrel_CheckBox::ToogleChecked() {
    _isChecked = !_isChecked;
    ChangeChecked(_isChecked);
}

void Ostrel_CheckBox::ChangeChecked(bool isChecked) {
    if (GameObject* mark = checkMark.Get()) mark->SetActive(isChecked);
}

void Ostrel_CheckBox::Click() {
    ToogleChecked();
    ChangeState.Invoke();
}
