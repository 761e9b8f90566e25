/*
 * Activates the confirm button's object, if one is set.
 */
#include "player/SelectGenderScreen.h"
#include "platform/GameObject.h"

void SelectGenderScreen::EnableSelectButton() {
    if (GameObject* button = selectButton.Get()) button->SetActive(true);
}
