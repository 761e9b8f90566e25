// A scene event: buying a building shatters an object cut ahead of time (the door's gate bursts
// into the room it opens), and the pieces fade away once they have settled. A purchase that is
// only being loaded from the save was seen in an earlier run: the pieces are dropped unseen.
#pragma once
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Ref.h"
#include "production/DestroyedObject.h"
#include "world/Building.h"

class ShatterOnPurchase : public Component {
public:
    // Scene data.
    Ref<Building> building;
    Ref<Game::FreakObjects::DestroyedObject> breakable;
    // How long the pieces lie before they fade, and how long the fade takes.
    float debrisSeconds = 4.0f;
    float fadeSeconds = 1.0f;

    void Awake() override;
    void OnDestroy() override;

    bool IsShattered() const { return _shattered; }

private:
    void Shatter();

    EventHandlerId _onBuy = 0;
    bool _shattered = false;
};
