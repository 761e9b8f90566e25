/*
 * One flag drives the switch. A click and SetStatus both change it and end in UpdateStatus, which
 * updates the mark before raising the event.
 */
#include "screens/ImageToggle.h"
#include "platform/GameObject.h"
#include "platform/ui/Button.h"

void ImageToggle::Start() {
    if (Button* b = CheckButton.Get())
        _clickId = b->onClick.Subscribe([this] {
            Active = !Active;
            UpdateStatus();
        });
}

void ImageToggle::OnDestroy() {
    // The click handler holds a raw this, so it must leave the button before this object goes.
    if (Button* b = CheckButton.Get(); b && _clickId) b->onClick.Unsubscribe(_clickId);
    _clickId = 0;
}

void ImageToggle::UpdateStatus() {
    if (GameObject* mark = CheckObject.Get()) mark->SetActive(Active);
    if (Active) OnCheck.Invoke();
    else OnUncheck.Invoke();
}

void ImageToggle::SetStatus(bool active) {
    Active = active;
    UpdateStatus();
}
