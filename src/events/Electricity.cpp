/*
 * On each update, polls two keypad keys and plays the matching scenery; a reference that resolves
 * to null is skipped.
 */
#include "events/Electricity.h"
#include "platform/Animation.h"
#include "platform/Timeline.h"
#include "platform/input/Input.h"

void Electricity::Update() {
    if (Input::GetKeyDown(Key::Keypad1))
        if (Animation* anim = electriityAnim.Get()) anim->Play();
    if (Input::GetKeyDown(Key::Keypad2))
        if (Timeline* timeline = electricityTimeline.Get()) timeline->Play();
}
