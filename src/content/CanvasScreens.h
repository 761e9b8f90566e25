// The canvas's panels of the default world (upgrade screens, reward offers, the welcome back) and
// the overlay the ad network and the pop-ups draw on: layouts, templates, texts and colours.
#pragma once

class CanvasController;
class MoneyRewardPanel;
class PlayerController;
class Resource;
class RewardPanel;
class Scene;
class Transform;
class UpgradeScreen;
class WelcomeBackPanel;

struct CanvasScreens {
    UpgradeScreen* farm = nullptr;
    UpgradeScreen* bank = nullptr;
    UpgradeScreen* workerHouse = nullptr;
    RewardPanel* miningBoost = nullptr;
    RewardPanel* door = nullptr;
    WelcomeBackPanel* welcomeBack = nullptr;
};

// The power cut's offer and the special coin's window, built after the other events' panels.
struct BonusPanels {
    RewardPanel* powerCut = nullptr;
    MoneyRewardPanel* superCoin = nullptr;
};

// Builds the panels under the canvas and hands them to the canvas controller; the rewards are
// paid in `dollars`.
CanvasScreens BuildCanvasScreens(Scene& scene, Transform* canvas, CanvasController& controller, Resource* dollars);
// The player who pays and is paid; the panels move to the end of the canvas, over the HUD built meanwhile.
void FinishCanvasScreens(const CanvasScreens& screens, PlayerController* player);

BonusPanels BuildBonusPanels(Scene& scene, Transform* canvas, CanvasController& controller, Resource* dollars);

// The full-screen advertisement, the banner strip and the pop-up, on a canvas over every other.
void BuildOverlay(Scene& scene);
