/*
 * Writes the look's movement state into animator parameters; without an animator the calls do
 * nothing.
 */
#include "player/VisualModule.h"
#include "platform/Animator.h"

void VisualModule::MoveAnimation() {
    if (Animator* a = animator.Get()) a->SetBool("walk", true);
}

void VisualModule::IdleAnimation() {
    if (Animator* a = animator.Get()) a->SetBool("walk", false);
}

void VisualModule::SetSpeedMoveAnimation(float speed) {
    // The speed scales the maximum: 0.5 with the default maximum of 2 sends 1.
    if (Animator* a = animator.Get()) a->SetFloat("speed", maxSpeedMoveAnimation * speed);
}

void VisualModule::SurfAnimation(bool isActive) {
    if (Animator* a = animator.Get()) a->SetBool("surf", isActive);
}
