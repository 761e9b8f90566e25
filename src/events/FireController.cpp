#include "events/FireController.h"
#include "platform/Animation.h"
#include "platform/GameObject.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/tween/Tweens.h"

FireController::~FireController() { _goingOut.Kill(); }

void FireController::DisableFire() { gameObject().SetActive(false); }

void FireController::Update() {
    if (!Input::GetKeyDown(Key::F)) return;
    for (GameObject* fire : foreObjects)
        if (fire) fire->SetActive(true);
}

void FireController::OnTriggerEnter(Collider& other) {
    if (!other.gameObject().CompareTag("Extinguisher")) return;
    if (Animation* anim = fireAnimation.Get()) anim->Play();
    // A second touch while it dies down does not move the moment it goes out.
    if (_goingOut.IsActive()) return;
    Sequence out = Tweens::Sequence();
    out.AppendInterval(disableDelay).AppendCallback([this] { DisableFire(); }).SetLink(*this);
    _goingOut = out;
}

void FireController::OnDisable() {
    // Lit again later, it burns until the next touch.
    _goingOut.Kill();
}
