/*
 * Flies one note in two legs, out to a random point and then to its end position, while a separate
 * endless tween spins it. Init() starts both, and the end of the sequence calls CompleteMove(),
 * which reports the note's amount and schedules its object for destruction.
 */
#include "player/CanvasMoneyVisual.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/Transform.h"
#include "platform/tween/Tweens.h"

CanvasMoneyVisual::~CanvasMoneyVisual() {
    RotateTween.Kill();
    _moveSequence.Kill();
}

void CanvasMoneyVisual::Init(Transform& startLocation, glm::vec3 startArea, int moneyCount,
                             glm::vec3 endLocalPosition) {
    _moneyCount = moneyCount;
    Transform& t = transform();
    t.SetPosition(startLocation.position());
    t.SetLocalScale(glm::vec3(0.0f));
    const glm::vec3 c = t.localPosition();
    // The range is centred on the start: an area 100 wide shifts x by -50 to 50.
    const glm::vec3 scatter(c.x + Random::Range(-startArea.x * 0.5f, startArea.x * 0.5f),
                            c.y + Random::Range(-startArea.y * 0.5f, startArea.y * 0.5f),
                            c.z + Random::Range(-startArea.z * 0.5f, startArea.z * 0.5f));
    const float d = flyTime.RandomValue();

    const float angle = static_cast<float>(Random::Range(-180, 180));
    const float spinSpeed = static_cast<float>(Random::Range(30, 180));
    RotateTween = DOLocalRotate(t, glm::vec3(0.0f, 0.0f, angle), spinSpeed, RotateMode::FastBeyond360);
    // Speed based, so spinSpeed is in degrees per second: 90 degrees at 45 takes two seconds a
    // loop.
    RotateTween.SetRelative(true).SetSpeedBased(true).SetEase(Ease::Linear).SetLoops(-1, LoopType::Incremental);

    const float size = scale.RandomValue();
    _moveSequence = Tweens::Sequence();
    _moveSequence.Append(DOLocalMove(t, scatter, d))
        .Join(DOScale(t, size, d).SetEase(Ease::OutBounce))
        .Append(DOLocalMove(t, endLocalPosition, endFlyTime))
        .Join(DOScale(t, 0.0f, endFlyTime).SetEase(Ease::InExpo))
        .OnComplete([this] { CompleteMove(); });
    _moveSequence.SetLink(*this);
}

void CanvasMoneyVisual::CompleteMove() {
    // The method is public and also called by the sequence, so the flag keeps the amount from
    // being reported twice.
    if (_completed) return;
    _completed = true;
    // The spin loops forever and has to be stopped by hand.
    RotateTween.Kill();
    OnComplete.Invoke(_moneyCount);
    endMoveTaptic.Tap();
    // The note goes after half a second.
    Sequence later = Tweens::Sequence();
    later.AppendInterval(0.5f).AppendCallback([this] { scene().Destroy(&gameObject()); }).SetLink(*this);
}
