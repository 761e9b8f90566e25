/*
 * Connects the station's zone to the player's head bar and the decoration window. Init subscribes
 * to the zone's events: entering starts the bar, a full bar opens the window and moves the player
 * to playerPosition, and leaving empties the bar. _player carries the visitor from the enter event
 * to the later steps.
 */
#include "world/PersonalUpgrade.h"
#include "player/PlayerController.h"
#include "screens/PanelBase.h"
#include "upgrades/ProjectGameSettings.h"
#include "world/PersonalUpgradeTrigger.h"

void PersonalUpgrade::Init(PanelBase* decorationWindow) {
    // Stored before the zone check, so ShowUpgradeWindow works even for a station without a zone.
    _decorationWindow = Ref<PanelBase>(decorationWindow);
    if (!triggerModule) return;
    Ref<PersonalUpgrade> self(this);
    triggerModule->OnEnterPlayer.Subscribe([self](PlayerController* p) {
        if (PersonalUpgrade* station = self.Get()) station->StartFollowPlayer(p);
    });
    triggerModule->OnExitPlayer.Subscribe([self] {
        if (PersonalUpgrade* station = self.Get()) station->StopFollowPlayer();
    });
}

void PersonalUpgrade::StartFollowPlayer(PlayerController* playerController) {
    if (!playerController) return;
    _player = Ref<PlayerController>(playerController);
    Ref<PersonalUpgrade> self(this);
    playerController->FillProgress(
        [self] {
            // The bar fills over time, so both the station and the player are looked up again here
            // instead of being captured as raw pointers.
            PersonalUpgrade* station = self.Get();
            if (!station) return;
            station->ShowUpgradeWindow();
            if (PlayerController* p = station->_player.Get()) p->SetPositionAndRotation(station->playerPosition);
        },
        nullptr);
}

void PersonalUpgrade::StopFollowPlayer() {
    // The exit event names no player, so the one remembered on entry has its bar emptied.
    if (PlayerController* p = _player.Get()) p->EmptyProgress();
}

void PersonalUpgrade::ShowUpgradeWindow() {
    if (PanelBase* window = _decorationWindow.Get()) window->Show();
}

void PersonalUpgrade::LoadConfig() {
    ProjectGameSettings* settings = ProjectServerInterface::GetGameSettings();
    if (!settings) return;
    UpgradeSettings.StartPrice = settings->gameplaySettings.upgrades.upgradeTable.purchasePrice;
}
