/*
 * Tints the button's image for its selected or unselected state, at once or through a tween.
 */
#include "player/SelectButton.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"

void SelectButton::SetSelectedState(bool isSelect, bool withAnimation) {
    _selectTweener.Kill();
    // The state starts out unset, so the first call applies a colour even when it passes false.
    if (_isSelected && *_isSelected == isSelect) return;
    _isSelected = isSelect;
    Image* target = image.Get();
    if (!target) return;
    const glm::vec4 colour = isSelect ? selectedColor : notSelectedColor;
    if (!withAnimation) {
        target->color = colour;
        return;
    }
    // Held as a Ref so that each tween step can check the image still exists.
    Ref<Image> img(target);
    _selectTweener = Tweens::DOColor([img] { return img ? img->color : glm::vec4(1.0f); },
                                     [img](glm::vec4 c) {
                                         if (img) img->color = c;
                                     },
                                     colour, selectDuration)
                         .SetEase(Ease::Linear);
}
