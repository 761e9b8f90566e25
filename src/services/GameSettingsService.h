// The settings group of the publisher's services: holds the settings document the game reads.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include "upgrades/GameplaySettings.h"

class ProjectGameSettings;

class GameSettingsService {
public:
    using Factory = std::function<std::unique_ptr<QVGameSettings::GameSettings::GameSettings>()>;

    GameSettingsService();
    ~GameSettingsService();

    // The document type of an object type name; the game registers its tree as "game".
    void RegisterServerObject(const std::string& objectType, Factory factory);

    // The current document as the game's tree, every section present. Never null once the
    // game's type is registered (the registration happens when the service is created).
    ProjectGameSettings* GetGameSettings();

    // Replaces the current document (the loader calls it after merging local and remote values).
    void SetGameSettings(const ProjectGameSettings& settings);

private:
    std::string _objectType = "game";
    Factory _factory;
    std::unique_ptr<QVGameSettings::GameSettings::GameSettings> _document;
};
