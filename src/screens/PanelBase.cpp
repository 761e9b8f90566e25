/*
 * Show and Hide switch the visual around two animation lists, with at most one delayed action
 * pending. Show cancels that action and enables the visual before its animations play. Hide plays
 * its animations first and leaves DisableVisual to InvokeAnimEnd.
 */
#include "screens/PanelBase.h"
#include "platform/GameObject.h"
#include "services/AnimationPlayer.h"

PanelBase::~PanelBase() { TweenEngine::Kill(_closeSequence, false); }

void PanelBase::OnDestroy() { CancelCloseSequence(); }

void PanelBase::Show() { ShowAnimation(); }

void PanelBase::Hide() { HideAnimation(); }

void PanelBase::CancelCloseSequence() {
    TweenEngine::Kill(_closeSequence, false);
    _closeSequence = {};
    _closeAction = nullptr;
}

void PanelBase::ShowAnimation() {
    // A hide still animating must not switch off a panel that is shown again.
    CancelCloseSequence();
    for (auto& a : HideAnimations)
        if (AnimationPlayer* p = a.Get()) p->Stop();
    EnableVisual();
    for (auto& a : ShowAnimations)
        if (AnimationPlayer* p = a.Get()) p->Play();
}

void PanelBase::HideAnimation() {
    CancelCloseSequence();
    for (auto& a : ShowAnimations)
        if (AnimationPlayer* p = a.Get()) p->Stop();
    float total = 0;
    for (auto& a : HideAnimations)
        if (AnimationPlayer* p = a.Get()) {
            p->Play();
            // The wait is the sum of the clip lengths: 0.3 and 0.2 seconds give 0.5.
            total += p->ClipLength();
        }
    // With no hide animation total stays 0, and the visual goes off inside this call.
    InvokeAnimEnd(total, [this] { DisableVisual(); });
}

void PanelBase::EnableVisual() {
    if (GameObject* v = Visual.Get(); v && !v->activeSelf()) v->SetActive(true);
    _isShown = true;
    OnShow.Invoke();
    OnShowEvent.Invoke();
}

void PanelBase::DisableVisual() {
    // The check guards only the switch. The events below are raised even if the visual was already
    // off or is not set.
    if (GameObject* v = Visual.Get(); v && v->activeSelf()) v->SetActive(false);
    _isShown = false;
    OnHide.Invoke();
    OnHideEvent.Invoke();
}

void PanelBase::InvokeAnimEnd(float delay, std::function<void()> action) {
    CancelCloseSequence();
    if (delay <= 0) {
        if (action) action();
        return;
    }
    _closeAction = std::move(action);
    _closeSequence = TweenEngine::CreateSequence();
    TweenEngine::AppendInterval(_closeSequence, delay);
    // Linked to the panel, so the sequence never calls into a destroyed one.
    TweenEngine::AppendCallback(_closeSequence, [this] {
        // Reset before the action runs, so a sequence the action starts is not wiped afterwards.
        _closeSequence = {};
        // Moved out first: the action may start another delayed action.
        std::function<void()> run = std::move(_closeAction);
        _closeAction = nullptr;
        if (run) run();
    });
    TweenEngine::SetLink(_closeSequence, *this);
}
