// A player who comes back is told what the farms made meanwhile, once the save has been read
// (offline production runs while it loads).
#pragma once
#include <vector>
#include "platform/Component.h"
#include "platform/Ref.h"

class Farm;
class SavingManager;
class WelcomeBackPanel;

class WelcomeBack : public Component {
public:
    Ref<WelcomeBackPanel> panel;
    Ref<SavingManager> saving;
    std::vector<Farm*> farms;

    void Update() override;

private:
    bool _done = false;
};
