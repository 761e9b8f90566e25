/*
 * Makes a list of buttons act as one choice. Start subscribes to the buttons, and a click re-marks
 * the whole group before OnButtonClick reports the index. SetStartValue only marks a button,
 * without animation or event.
 */
#include "player/SelectButtonsGroup.h"
#include "player/SelectButton.h"

void SelectButtonsGroup::Start() {
    // A second run would subscribe again and report each tap twice.
    if (_wired) return;
    _wired = true;
    Ref<SelectButtonsGroup> self(this);
    for (const Ref<SelectButton>& b : selectButtons) {
        SelectButton* button = b.Get();
        if (!button) continue;
        Ref<SelectButton> ref(button);
        button->OnClick.Subscribe([self, ref] {
            if (SelectButtonsGroup* g = self.Get()) g->ButtonClick(ref.Get());
        });
    }
}

void SelectButtonsGroup::SetStartValue(int defaultNumber) {
    // With 3 buttons, 0 to 2 are accepted; other numbers leave the marks as they are.
    if (defaultNumber < 0 || defaultNumber >= static_cast<int>(selectButtons.size())) return;
    EnableSelectVisual(selectButtons[static_cast<std::size_t>(defaultNumber)].Get(), false);
}

void SelectButtonsGroup::ButtonClick(SelectButton* button) {
    if (!button) return;
    EnableSelectVisual(button, true);
    for (std::size_t i = 0; i < selectButtons.size(); ++i)
        if (selectButtons[i].Get() == button) OnButtonClick.Invoke(static_cast<int>(i));
}

void SelectButtonsGroup::EnableSelectVisual(SelectButton* button, bool withAnimation) {
    for (const Ref<SelectButton>& b : selectButtons)
        if (SelectButton* each = b.Get()) each->SetSelectedState(each == button, withAnimation);
}
