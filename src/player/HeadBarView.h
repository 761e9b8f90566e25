// Draws the head progress bar in the world: a dark frame with a fill that follows the bar image's fill amount.
#pragma once
#include "platform/Component.h"
#include "platform/Ref.h"

class GameObject;
class Image;
class Transform;

class HeadBarView : public Component {
public:
    Ref<Image> image;
    Ref<GameObject> frame;
    Transform* fill = nullptr;
    float width = 1.0f;

    void LateUpdate() override;
};
