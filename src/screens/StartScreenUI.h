// The start banner: slides in, and its button starts the level while it slides out.
#pragma once
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Ref.h"

class Animation;

class StartScreenUI : public Component {
public:
    // Holds the clips "StartStart" and "StartEnd".
    Ref<Animation> startAnimmation;
    Event<> OnStart;

    void Show();
    // Bound to the banner's button.
    void HideButton();
    // Bound to the end of the closing clip.
    void HideScreen();
};
