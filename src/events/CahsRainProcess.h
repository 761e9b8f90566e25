// The countdown shown while the cash rain falls.
#pragma once
#include <functional>
#include "platform/Ref.h"
#include "platform/tween/Tween.h"
#include "screens/PanelBase.h"

class ProcessTimer;

class CahsRainProcess : public PanelBase {
public:
    // Scene data.
    Ref<ProcessTimer> processTimer;

    ~CahsRainProcess() override;
    // end runs once, when time seconds of game time have passed.
    void StartTimer(float time, std::function<void()> end);
    // Game seconds left of the running countdown; 0 when none runs.
    float TimeLeft() const;

private:
    // The rain's end does not hang on the widget: a countdown without one still ends.
    Sequence _end;
    float _endsAt = 0;
};
