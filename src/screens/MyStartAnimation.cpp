/*
 * Polls the key each frame and acts on the press, not the hold.
 */
#include "screens/MyStartAnimation.h"
#include "core/Extansions.h"
#include "platform/input/Input.h"

void MyStartAnimation::Update() {
    if (Input::GetKeyDown(key)) Extansions::SafePlay(anyAnimation.Get());
}
