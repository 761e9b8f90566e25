#include "services/LocalisationService.h"

LocalisationService::LocalisationService() {
    // The keys the game asks for, in the one language shipped.
    _texts = {
        {"PopupNoConnection.NoAdToShow", "No video to show right now. Please try again later."},
        {"Feedback.EmailRecipient", "feedback@coinstack.invalid"},
        {"Feedback.EmailSubject", "{0} feedback"},
        {"Generic.GameName", "Coinstack"},
        {"SettingsScreen.EmailBody", "Player id: {0}"},
    };
}

std::string LocalisationService::GetLocalisedString(const std::string& key) const {
    auto it = _texts.find(key);
    return it == _texts.end() ? key : it->second;
}
