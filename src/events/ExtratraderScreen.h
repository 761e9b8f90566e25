// The trader's panel: first its offer (work for a video), then, once accepted, the countdown of its working time.
#pragma once
#include <functional>
#include "platform/Event.h"
#include "platform/Ref.h"
#include "screens/RewardPanel.h"

class GameObject;
class ProcessTimer;

class ExtratraderScreen : public RewardPanel {
public:
    // Scene data.
    Ref<GameObject> mainWindow;
    Ref<GameObject> timer;
    Ref<ProcessTimer> processTimer;

    // The countdown started: the canvas gives the joystick back while it counts.
    Event<> OnStartTimer;

    // The offer, by advertisement; the panel stays up after a button.
    void Show(std::function<void()> onApply, std::function<void()> onDeny);
    using RewardPanel::Show;
    void ShowMainWindow();
    void ShowTimer();
    void StartTimer(float time);
};
