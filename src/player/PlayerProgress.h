// The bar over the player's head that fills while the player stands on a pad and acts when full.
#pragma once
#include <functional>
#include "platform/Component.h"
#include "platform/Event.h"
#include "screens/ProgressbarModule.h"

class PlayerProgress : public Component {
public:
    ProgressbarModule progressbarModule;
    // Bar units (0 to 1) per second.
    float fillSpeed = 1.0f;
    // Raised whenever the bar reaches full.
    Event<> OnEndFiil;

    void Awake() override;
    void Update() override;

    void FillProgress(std::function<void()> OnEndFill, std::function<void()> OnReset);
    void EmptyProgress();
    void EmptyInstantly();
};
