/*
 * Keeps a stack's count as text, slides the label to its height and turns it toward the camera.
 * Text changes go through SetText, which updates the stored copy and the label together.
 */
#include "player/StackCounter.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/TextMesh.h"
#include "platform/tween/Tweens.h"

void StackCounter::SetActive(bool isActive) { gameObject().SetActive(isActive); }

void StackCounter::SetCount(int count) { SetText(prevText + std::to_string(count) + postText); }

void StackCounter::SetMaxCount() { SetText(maxText); }

void StackCounter::Clear() { SetText(""); }

void StackCounter::SetText(std::string t) {
    _text = std::move(t);
    if (tmpCounter) tmpCounter->text = _text;
}

void StackCounter::MoveUp(float h) {
    // An earlier slide would keep writing the same y, so it ends first.
    _moveTween.Kill();
    Transform& t = transform();
    // Measured from height, not from the present position, so repeated calls don't add up: height
    // 1 and h 0.5 give 1.5 each time.
    const float target = height + h;
    if (moveUpDuration <= 0) {
        glm::vec3 p = t.localPosition();
        p.y = target;
        t.SetLocalPosition(p);
        return;
    }
    _moveTween = Tweens::To([&t] { return t.localPosition().y; },
                            [&t](float y) {
                                glm::vec3 p = t.localPosition();
                                p.y = y;
                                t.SetLocalPosition(p);
                            },
                            target, moveUpDuration);
    // The tween's functions hold a reference to the transform, so its life is tied to the object.
    _moveTween.SetEase(Ease::Linear).SetLink(gameObject());
}

void StackCounter::OnDestroy() { _moveTween.Kill(); }

void StackCounter::Start() { _camera = Camera::main(); }

void StackCounter::Update() {
    if (Camera* cam = _camera.Get()) transform().LookAt(cam->transform().position());
}
