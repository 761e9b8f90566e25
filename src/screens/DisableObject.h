// Development aid: the player walking into its zone switches an object off.
#pragma once
#include "platform/Component.h"
#include "platform/Ref.h"

class DisableObject : public Component {
public:
    // Scene data: the object to hide.
    Ref<GameObject> targetObject;

    void OnTriggerEnter(Collider& other) override;
};
