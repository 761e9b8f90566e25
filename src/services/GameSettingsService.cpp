#include "services/GameSettingsService.h"
#include "upgrades/ProjectGameSettings.h"

GameSettingsService::GameSettingsService() = default;
GameSettingsService::~GameSettingsService() = default;

void GameSettingsService::RegisterServerObject(const std::string& objectType, Factory factory) {
    if (objectType != _objectType) return;  // the settings document is of type "game"
    _factory = std::move(factory);
    _document.reset();
}

ProjectGameSettings* GameSettingsService::GetGameSettings() {
    if (!_document) {
        if (!_factory) ProjectServerInterface::RegisterServerObjects();
        if (_factory) _document = _factory();
    }
    return dynamic_cast<ProjectGameSettings*>(_document.get());
}

void GameSettingsService::SetGameSettings(const ProjectGameSettings& settings) {
    if (ProjectGameSettings* current = GetGameSettings()) *current = settings;
}
