/*
 * Switches a clothing stage's pieces and its own object together, and hands the colour number to
 * each colourable part.
 */
#include "player/SkinStage.h"
#include "platform/GameObject.h"

void SkinStage::SetActive(bool isActive) {
    for (const Ref<GameObject>& piece : clothes)
        if (GameObject* go = piece.Get()) go->SetActive(isActive);
    gameObject().SetActive(isActive);
}

void SkinStage::SetColor(int colorNumber) {
    for (const ColorizeObject& part : colorizeObjects) part.SetMaterial(colorNumber);
}
