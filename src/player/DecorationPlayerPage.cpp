/*
 * Turns clicks on the two button groups into OnSelectGender and OnSelectColor events, and marks
 * the current choice from the player's record. The record is only read here; a new choice leaves
 * through the events.
 */
#include "player/DecorationPlayerPage.h"
#include "player/PlayerData.h"
#include "player/SelectButtonsGroup.h"
#include "services/AnalyticsEvents.h"

void DecorationPlayerPage::Init(std::shared_ptr<PlayerData> playerData) {
    _playerData = std::move(playerData);
    UpdateStartData();
    // Init() may come again with a new record, but the subscriptions must not be repeated, or one
    // click would raise its event twice.
    if (_wired) return;
    _wired = true;
    Ref<DecorationPlayerPage> self(this);
    if (SelectButtonsGroup* g = genderButtonsGroup.Get())
        g->OnButtonClick.Subscribe([self](int n) {
            if (DecorationPlayerPage* p = self.Get()) p->SetGender(n);
        });
    if (SelectButtonsGroup* g = colorButtonsGroup.Get())
        g->OnButtonClick.Subscribe([self](int n) {
            if (DecorationPlayerPage* p = self.Get()) p->SetColor(n);
        });
}

void DecorationPlayerPage::Show() {
    PanelBase::Show();
    // The record may have changed while the page was hidden, so the marks are read again.
    UpdateStartData();
}

void DecorationPlayerPage::UpdateStartData() {
    if (!_playerData) return;
    if (SelectButtonsGroup* g = genderButtonsGroup.Get()) g->SetStartValue(_playerData->skinSettings.skinNumber);
    if (SelectButtonsGroup* g = colorButtonsGroup.Get()) g->SetStartValue(_playerData->skinSettings.colorNumber);
}

void DecorationPlayerPage::SetGender(int numberGender) {
    OnSelectGender.Invoke(numberGender);
    // With more than two looks the flag comes from the look itself.
    const bool isFemale = numberGender >= 0 && numberGender < static_cast<int>(femaleLooks.size())
                              ? femaleLooks[static_cast<std::size_t>(numberGender)]
                              : numberGender == 1;
    // With femaleLooks {false, true, true} look 2 is reported as female; with an empty list only
    // look 1 is.
    AnalyticsEvents::Instance().CosmeticChoseEvent(isFemale);
}

void DecorationPlayerPage::SetColor(int numberColor) { OnSelectColor.Invoke(numberColor); }
