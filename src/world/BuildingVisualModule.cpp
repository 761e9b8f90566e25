/*
 * Writes a building's price label, swaps its not-bought look for the bought one and plays its
 * upgrade effect, skipping whichever references are empty.
 */
#include "world/BuildingVisualModule.h"
#include <string>

void BuildingVisualModule::SetPrice(int price) {
    if (TextMesh* label = tbPrice.Get()) label->text = std::to_string(price);
}

void BuildingVisualModule::DisableStartVisual() {
    if (GameObject* go = inactiveVisual.Get()) go->SetActive(false);
    if (GameObject* go = activeVisual.Get()) go->SetActive(true);
}

void BuildingVisualModule::PlayUpgradePS() {
    if (ParticleEffect* ps = upgradePS.Get()) ps->Play();
}
