// A building's price label on its pad and its not-bought and bought looks.
#pragma once
#include "platform/GameObject.h"
#include "platform/ParticleEffect.h"
#include "platform/Ref.h"
#include "platform/TextMesh.h"

class BuildingVisualModule {
public:
    Ref<GameObject> inactiveVisual;
    Ref<GameObject> activeVisual;
    Ref<TextMesh> tbPrice;
    Ref<ParticleEffect> upgradePS;

    // The price as a decimal integer.
    void SetPrice(int price);
    // Called from scene-wired buy and upgrade events.
    void DisableStartVisual();
    void PlayUpgradePS();
};
