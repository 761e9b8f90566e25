// A pressable area of the canvas; taps call its onClick listeners.
#pragma once
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Ref.h"
#include "platform/ui/Rect.h"

class Graphic;

class Button : public Component {
public:
    Event<> onClick;
    // Raised before onClick for every press of any button (the interface's click sound).
    static inline Event<Button&> OnAnyPress;
    bool interactable = true;
    // The graphic that receives the tap and shows the pressed state; the object's own graphic if unset.
    Ref<Graphic> targetGraphic;

    // A press only counts on an active, enabled, interactable button inside interactable canvas groups.
    bool IsPressable() const;
    // Raises onClick when pressable; returns whether it did.
    bool Press();
    // Whether a tap at this canvas point lands on the button's graphic.
    bool HitTest(glm::vec2 canvasPoint) const;
    Rect DrawRect() const;

private:
    Graphic* graphic() const;
};
