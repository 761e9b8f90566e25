/*
 * Drives a bar between 0 and 1 and keeps it turned like the main camera. A fill or an emptying
 * first stops the one in progress, so two never compete for the bar.
 */
#include "player/PlayerProgress.h"
#include <glm/gtc/quaternion.hpp>
#include "platform/Camera.h"
#include "platform/Transform.h"
#include "platform/ui/Image.h"

namespace {
void ShowEmpty(ProgressbarModule& bar) {
    bar.SetValue(0, 0, Ease::OutQuad, false);
    if (Image* image = bar.image.Get()) image->fillAmount = 0;
}
}  // namespace

void PlayerProgress::Awake() {
    progressbarModule.Init(0, 0, 1);
    progressbarModule.OnMaxFillComplete.Subscribe([this] {
        // Empties the bar before the listeners run, so a fill that a listener starts is not wiped
        // afterwards.
        ShowEmpty(progressbarModule);
        OnEndFiil.Invoke();
    });
}

void PlayerProgress::Update() {
    if (Camera* cam = Camera::main()) transform().SetRotation(cam->transform().rotation());
}

void PlayerProgress::FillProgress(std::function<void()> OnEndFill, std::function<void()> OnReset) {
    progressbarModule.StopFill();
    ShowEmpty(progressbarModule);
    progressbarModule.SetValue(1, fillSpeed, Ease::Linear, true, std::move(OnEndFill), std::move(OnReset));
}

void PlayerProgress::EmptyProgress() {
    progressbarModule.StopFill();
    progressbarModule.SetValue(0, fillSpeed, Ease::Linear, true);
}

void PlayerProgress::EmptyInstantly() {
    progressbarModule.StopFill();
    ShowEmpty(progressbarModule);
}
