/*
 * Remembers a bonus's parent and local pose, then puts it back there, active again, for reuse;
 * SaveStartPosition has to run before SetStartPosition.
 */
#include "player/BonusResource.h"
#include "platform/GameObject.h"
#include "platform/Transform.h"

void BonusResource::SaveStartPosition() {
    _startLocalPosition = transform().localPosition();
    _startLocalRotation = transform().localEulerAngles();
    _startParent = transform().parent();
}

void BonusResource::SetStartPosition() {
    KillTweeners();
    // The parent comes first because the saved position and rotation are relative to it.
    transform().SetParent(_startParent, false);
    transform().SetLocalPosition(_startLocalPosition);
    transform().SetLocalEulerAngles(_startLocalRotation);
    gameObject().SetActive(true);
    EnableTrigger();
}
