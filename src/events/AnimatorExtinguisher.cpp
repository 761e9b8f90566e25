/*
 * Sets the animator's "extinguisher" bool on contact with a collider tagged "Extinguisher";
 * nothing here sets it back.
 */
#include "events/AnimatorExtinguisher.h"
#include "platform/Animator.h"
#include "platform/Debug.h"
#include "platform/GameObject.h"
#include "platform/physics/Collider.h"

void AnimatorExtinguisher::OnTriggerEnter(Collider& other) {
    if (!other.gameObject().CompareTag("Extinguisher")) return;
    if (Animator* animator = myPlayerAnimator.Get()) animator->SetBool("extinguisher", true);
    Debug::Log("Extinguisher");
}
