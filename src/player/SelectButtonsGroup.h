// A radio group of select buttons: a tap marks that one and reports its place in the list.
#pragma once
#include <vector>
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Ref.h"

class SelectButton;

class SelectButtonsGroup : public Component {
public:
    std::vector<Ref<SelectButton>> selectButtons;
    Event<int> OnButtonClick;

    // Connects the buttons (the scene has listed them by now).
    void Start() override;
    void SetStartValue(int defaultNumber);
    void ButtonClick(SelectButton* button);
    void EnableSelectVisual(SelectButton* button, bool withAnimation);

private:
    bool _wired = false;
};
