/*
 * Passes a bot's walking state and speed to its animator and shows or hides its figure; an empty
 * reference makes the call do nothing.
 */
#include "workers/SlaveVisualModule.h"
#include "platform/Animator.h"
#include "platform/GameObject.h"

void SlaveVisualModule::MoveAnimation() {
    if (Animator* a = animator.Get()) a->SetBool("walk", true);
}

void SlaveVisualModule::IdleAnimation() {
    if (Animator* a = animator.Get()) a->SetBool("walk", false);
}

void SlaveVisualModule::SetSpeedMoveAnimation(float speed) {
    // With the default factor of 20, a speed of 0.5 sets 10.
    if (Animator* a = animator.Get()) a->SetFloat("speed", maxSpeedMoveAnimation * speed);
}

void SlaveVisualModule::SetActive(bool isActive) {
    if (GameObject* v = visual.Get()) v->SetActive(isActive);
}
