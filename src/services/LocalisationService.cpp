/*
 * Answers text lookups from a map and passes each text it takes in to GlyphCatalog, at
 * construction and again in SetString.
 */
#include "services/LocalisationService.h"
#include "platform/ui/GlyphCatalog.h"
#include "services/CoreService.h"

LocalisationService::LocalisationService() {
    // The keys the game asks for, in the one language shipped.
    _texts = {
        {"PopupNoConnection.NoAdToShow", "暂时没有可以播放的视频，请稍后再试。"},
        {"Feedback.EmailRecipient", "feedback@coinstack.invalid"},
        {"Feedback.EmailSubject", "{0} 意见反馈"},
        {"Generic.GameName", "Coinstack"},
        {"SettingsScreen.EmailBody", "玩家编号：{0}\n\n"},
    };
    for (const auto& [key, text] : _texts) GlyphCatalog::Add(text);
    // This text is not in the map, so the loop above does not reach it.
    GlyphCatalog::Add(CoreService::kNoConnectionText);
}

void LocalisationService::SetString(const std::string& key, std::string text) {
    // Must run before the move below, which may leave text empty.
    GlyphCatalog::Add(text);
    _texts[key] = std::move(text);
}

std::string LocalisationService::GetLocalisedString(const std::string& key) const {
    auto it = _texts.find(key);
    return it == _texts.end() ? key : it->second;
}
