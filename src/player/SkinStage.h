// One clothing stage of a look: its clothes and the parts that take the chosen colour.
#pragma once
#include <vector>
#include "platform/Component.h"
#include "platform/Ref.h"
#include "world/ColorizeObject.h"

class GameObject;

class SkinStage : public Component {
public:
    std::vector<Ref<GameObject>> clothes;
    std::vector<ColorizeObject> colorizeObjects;

    void SetActive(bool isActive);
    void SetColor(int colorNumber);
};
