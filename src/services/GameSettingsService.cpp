/*
 * Keeps one settings document, built by the registered factory on first request and reused until
 * the next registration.
 */
#include "services/GameSettingsService.h"

GameSettingsService::GameSettingsService() = default;
GameSettingsService::~GameSettingsService() = default;

void GameSettingsService::RegisterServerObject(const std::string& objectType, Factory factory, Assign assign) {
    if (objectType != _objectType) return;  // the settings document is of type "game"
    _factory = std::move(factory);
    _assign = std::move(assign);
    // The next request builds a document of the new type; pointers handed out earlier become
    // invalid here.
    _document.reset();
}

GameSettingsService::Document* GameSettingsService::GetGameSettings() {
    if (!_document && _factory) _document = _factory();
    return _document.get();
}

void GameSettingsService::SetGameSettings(const Document& settings) {
    if (Document* current = GetGameSettings()) _assign(*current, settings);
}
