// The whole settings tree of the game: the publisher's document plus the game's own section.
#pragma once
#include "upgrades/GameplaySettings.h"

class ProjectGameSettings : public QVGameSettings::GameSettings::GameSettings {
public:
    QVGameSettings::GameSettings::GameplaySettings gameplaySettings;
    void AddMappings(MappingVisitor& m) override;
};

// Registers the tree with the settings service as the object type "game".
class ProjectServerInterface {
public:
    static void RegisterServerObjects();
};
