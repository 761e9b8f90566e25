/*
 * Flips the target's active state whenever Input reports the configured key as pressed down.
 */
#include "screens/DisableObjectByHand.h"
#include "platform/GameObject.h"
#include "platform/input/Input.h"

void DisableObjectByHand::Update() {
    if (!Input::GetKeyDown(key)) return;
    if (GameObject* go = targetObject.Get()) go->SetActive(!go->activeSelf());
}
