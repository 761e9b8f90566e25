// One button of a radio group: tints its image when it becomes the selected one.
#pragma once
#include <optional>
#include <glm/vec4.hpp>
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Ref.h"
#include "platform/tween/Tween.h"

class Image;

class SelectButton : public Component {
public:
    Ref<Image> image;
    glm::vec4 selectedColor{1, 0.85f, 0.3f, 1};
    glm::vec4 notSelectedColor{1, 1, 1, 1};
    float selectDuration = 0.15f;
    Event<> OnClick;

    void SetSelectedState(bool isSelect, bool withAnimation);
    void ClickHandler() { OnClick.Invoke(); }
    bool IsSelected() const { return _isSelected.value_or(false); }

    void OnDestroy() override { _selectTweener.Kill(); }

private:
    std::optional<bool> _isSelected;
    Tween _selectTweener;
};
