// A farm's two looks: before it is bought and once it works.
#pragma once
#include "platform/GameObject.h"
#include "platform/Ref.h"

class FarmVisualModule {
public:
    Ref<GameObject> inactiveVisual;
    Ref<GameObject> activeVisual;

    void SetActiveVisual() {
        if (GameObject* go = inactiveVisual.Get()) go->SetActive(false);
        if (GameObject* go = activeVisual.Get()) go->SetActive(true);
    }
};
