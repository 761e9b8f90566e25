// The settings window: the music, sounds and haptics switches, the feedback mail and the privacy page.
#pragma once
#include "platform/Ref.h"
#include "screens/PanelBase.h"

class Button;
class ImageToggle;
class Scene;
class Transform;

class SettingsWindow : public PanelBase {
public:
    Ref<ImageToggle> musicToggle;
    Ref<ImageToggle> soundsToggle;
    Ref<ImageToggle> hapticToggle;
    Ref<Button> closeButton;
    Ref<Button> feedbackButton;
    Ref<Button> privacyButton;

    // Wires the buttons: close hides the window, the two links open the mail and the page.
    void Start() override;
    void OnDestroy() override;

    // Builds the window (hidden) under the canvas.
    static SettingsWindow* Build(Scene& scene, Transform* canvas);

private:
    EventHandlerId _closeId = 0, _feedbackId = 0, _privacyId = 0;
};
