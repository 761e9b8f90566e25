/*
 * Switches the panel between two exclusive views, the offer window and the countdown. StartTimer
 * brings the countdown up first, starts it, and raises OnStartTimer last, so listeners run with
 * that view already chosen, even when no ProcessTimer is set.
 */
#include "events/ExtratraderScreen.h"
#include "platform/GameObject.h"
#include "screens/ProcessTimer.h"

void ExtratraderScreen::Show(std::function<void()> onApply, std::function<void()> onDeny) {
    RewardPanel::Show(std::move(onApply), std::move(onDeny), "", "", false, true, "");
}

void ExtratraderScreen::ShowMainWindow() {
    if (GameObject* w = mainWindow.Get()) w->SetActive(true);
    if (GameObject* t = timer.Get()) t->SetActive(false);
}

void ExtratraderScreen::ShowTimer() {
    if (GameObject* w = mainWindow.Get()) w->SetActive(false);
    if (GameObject* t = timer.Get()) t->SetActive(true);
}

void ExtratraderScreen::StartTimer(float time) {
    ShowTimer();
    if (ProcessTimer* t = processTimer.Get()) t->StartTimer(time, nullptr);
    OnStartTimer.Invoke();
}
