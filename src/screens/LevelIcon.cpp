/*
 * Shows a level's state on its icon: Current switches a mark on at once, while Success pops one in
 * with a scale tween. MoveAndEnable is a separate entrance that starts from the place stored by
 * Init.
 */
#include "screens/LevelIcon.h"
#include "platform/GameObject.h"
#include "platform/tween/Tweens.h"

void LevelIcon::Init(GameObject* startPosition) { _startPosition = startPosition; }

void LevelIcon::SetStatusIcon(LevelStatus status, float duration) {
    switch (status) {
        case LevelStatus::Success: ChangeSizeEnable(successImage.Get(), duration); break;
        case LevelStatus::Current:
            if (GameObject* c = currentImage.Get()) c->SetActive(true);
            break;
        // None changes nothing, so a mark already showing stays on.
        case LevelStatus::None: break;
    }
}

void LevelIcon::ChangeSizeEnable(GameObject* icon, float duration) {
    if (!icon) return;
    Transform& t = icon->transform();
    // Read before the scale is zeroed, because it is the size the tween grows back to.
    const glm::vec3 scale = t.localScale();
    t.SetLocalScale(glm::vec3(0.0f));
    icon->SetActive(true);
    DOScale(t, scale, duration * 0.5f).SetEase(Ease::InExpo);
}

void LevelIcon::MoveAndEnable(GameObject* icon, float duration) {
    if (!icon) return;
    Transform& t = icon->transform();
    // Read before SetPosition moves the icon, so the last step knows where to return.
    const glm::vec3 home = t.localPosition();
    if (GameObject* start = _startPosition.Get()) t.SetPosition(start->transform().position());
    const glm::vec3 first = t.localScale() * sizeCoef;
    t.SetLocalScale(first);
    icon->SetActive(true);
    const float step = duration / 3.0f;
    const glm::vec3 grown = first * sizeCoef;
    // A sizeCoef of zero cannot be divided by, so the scale is then left as it is.
    const glm::vec3 back = sizeCoef != 0 ? grown / sizeCoef : grown;
    // For a duration of 3 seconds the icon grows for 1, holds for 1, then moves home while Join
    // runs the second scale tween beside the move.
    Tweens::Sequence()
        .Append(DOScale(t, grown, step).SetEase(Ease::OutBounce))
        .AppendInterval(step)
        .Append(DOLocalMove(t, home, step))
        .Join(DOScale(t, back, step))
        .SetLink(*icon);
}
