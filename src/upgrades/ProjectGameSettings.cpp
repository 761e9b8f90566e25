#include "upgrades/ProjectGameSettings.h"
#include <memory>
#include "services/Umbrella.h"

void ProjectGameSettings::AddMappings(MappingVisitor& m) {
    QVGameSettings::GameSettings::GameSettings::AddMappings(m);
    m.Map("gameplaySettings", gameplaySettings, false);
}

void ProjectServerInterface::RegisterServerObjects() {
    Umbrella::GameSettings().RegisterServerObject("game", [] { return std::make_unique<ProjectGameSettings>(); });
}
