#include "player/FigureAnimator.h"
#include <algorithm>
#include <cmath>
#include "platform/Animator.h"
#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/Transform.h"

namespace {
void Pitch(Transform* t, float x, float z = 0.0f) {
    if (t) t->SetLocalEulerAngles({x, 0.0f, z});
}
}  // namespace

void FigureAnimator::Update() {
    Animator* a = animator.Get();
    if (!a) return;
    const float dt = Time::deltaTime();
    const bool walk = a->GetBool("walk");
    const bool surf = a->GetBool("surf");
    const float speed = a->GetFloat("speed");
    if (GameObject* b = board.Get(); b && b->activeSelf() != surf) b->SetActive(surf);

    // Ease between idle and walking so a stop does not snap the legs straight.
    _blend = std::clamp(_blend + (walk && !surf ? dt : -dt) * 6.0f, 0.0f, 1.0f);
    _phase += dt * std::max(1.5f, speed * stepRate) * 6.2831853f;
    _idleTime += dt;
    const float s = std::sin(_phase) * swing * _blend;
    const float breathe = std::sin(_idleTime * 2.4f);

    if (surf) {
        // Knees apart, arms out for balance, a slow sway over the board.
        const float sway = std::sin(_idleTime * 3.0f) * 8.0f;
        Pitch(leftLeg, 0, 14);
        Pitch(rightLeg, 0, -14);
        Pitch(leftArm, 0, 70 + sway);
        Pitch(rightArm, 0, -70 + sway);
        if (body) {
            body->SetLocalPosition({0, -0.08f, 0});
            body->SetLocalEulerAngles({8, 0, sway * 0.5f});
        }
        return;
    }
    Pitch(leftLeg, s);
    Pitch(rightLeg, -s);
    Pitch(leftArm, -s * 0.8f, 6 + (1 - _blend) * breathe * 2);
    Pitch(rightArm, s * 0.8f, -6 - (1 - _blend) * breathe * 2);
    if (body) {
        const float bob = std::abs(std::sin(_phase)) * 0.06f * _blend + (1 - _blend) * breathe * 0.012f;
        body->SetLocalPosition({0, bob, 0});
        // Carrying a pile: a slight forward lean while walking.
        body->SetLocalEulerAngles({6 * _blend, 0, 0});
    }
}
