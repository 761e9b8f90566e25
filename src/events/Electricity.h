// The power cut's scenery on two development keys: keypad 1 plays its animation, keypad 2 its timeline.
#pragma once
#include "platform/Component.h"
#include "platform/Ref.h"

class Animation;
class Timeline;

class Electricity : public Component {
public:
    Ref<Animation> electriityAnim;
    Ref<Timeline> electricityTimeline;
    void Update() override;
};
