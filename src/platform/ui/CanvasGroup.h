// Fades and blocks a whole branch of the user interface at once.
#pragma once
#include "platform/Component.h"

class CanvasGroup : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
};
