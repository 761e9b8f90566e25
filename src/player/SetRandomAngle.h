// Gives a decoration a random heading when it is created.
#pragma once
#include "platform/Component.h"

class SetRandomAngle : public Component {
public:
    void Awake() override;
};
