// Development aid: key E plays an animation.
#pragma once
#include "platform/Animation.h"
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/input/Key.h"

class MyStartAnimation : public Component {
public:
    // Scene data.
    Ref<Animation> anyAnimation;
    Key key = Key::E;

    void Update() override;
};
