// The whole settings tree of the game: the publisher's document plus the game's own section.
#pragma once
#include <string>
#include "services/GameSettingsLoader.h"
#include "services/GameSettingsService.h"
#include "upgrades/GameplaySettings.h"

class ProjectGameSettings : public QVGameSettings::GameSettings::GameSettings {
public:
    QVGameSettings::GameSettings::GameplaySettings gameplaySettings;
    void AddMappings(MappingVisitor& m) override;
};

// The game's side of the settings service: it registers the tree and reads it back typed.
class ProjectServerInterface {
public:
    // Registers the tree with the settings service as the object type "game", and makes it the
    // resource table's source of the starting budget.
    static void RegisterServerObjects();

    // The services' current document as the game's tree, every section present (registered
    // first when the services have no type yet).
    static ProjectGameSettings* GetGameSettings();

    // The settings the game plays with: built-in values, the local file, then the remote
    // document or its cache (see GameSettingsLoader::Build).
    static ProjectGameSettings BuildGameSettings(const std::string& localPath, const std::string& url,
                                                 const std::string& dataDir, GameSettingsLoadReport& report);

    // Builds them, installs them as the services' current document and logs the warnings.
    static GameSettingsLoadReport LoadGameSettings(const std::string& localPath, const std::string& url,
                                                   const std::string& dataDir);
};
