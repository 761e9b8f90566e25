// A countdown on a fill bar: the bar empties linearly and a label shows the whole seconds left.
#pragma once
#include <functional>
#include <string>
#include "platform/Component.h"
#include "platform/Ref.h"
#include "screens/ProgressbarModule.h"

class Text;

class ProcessTimer : public Component {
public:
    ProgressbarModule progressbarModule;
    Ref<Text> tbTimer;
    std::string prevText;
    std::string postText;
    std::function<void()> OnEndTimer;

    void Awake() override;

    // A new start replaces the running countdown and its end action.
    void StartTimer(float time, std::function<void()> OnEndTimer);
    void SetTimeText(float time);

    // Whole seconds, halves to the even neighbour (2.5 gives 2, 3.5 gives 4).
    static long long RoundSeconds(float time);
};
