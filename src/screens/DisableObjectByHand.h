// Development aid: key Z switches an object on and off.
#pragma once
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/input/Key.h"

class DisableObjectByHand : public Component {
public:
    // Scene data: the object to flip (not this one, or it could not come back).
    Ref<GameObject> targetObject;
    Key key = Key::Z;

    void Update() override;
};
