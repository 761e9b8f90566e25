// Turns a prop and its children slowly about their up axis (the bank's coin, the station's gear).
#pragma once
#include "platform/Component.h"

class Spinner : public Component {
public:
    float degreesPerSecond = 60.0f;
    void Update() override;
};
