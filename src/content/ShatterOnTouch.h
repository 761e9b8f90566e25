// A scene event: the player walking into the object breaks it live (a crate bursting around
// their feet); the pieces fade away, and once nobody stands there it is whole again.
#pragma once
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "production/MeshDestroy.h"

class ShatterOnTouch : public Component {
public:
    // Scene data.
    Ref<Game::FreakObjects::MeshDestroy> cutter;
    float debrisSeconds = 3.0f;
    float fadeSeconds = 1.0f;
    // From the pieces' fade to the object coming back (when its place is free).
    float returnSeconds = 6.0f;

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

private:
    Routine ComeBack(Ref<GameObject> whole);
    int _inside = 0;
};
