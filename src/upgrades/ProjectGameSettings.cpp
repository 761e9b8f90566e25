/*
 * Joins the game's settings tree to the settings service and builds its values. Loading fills a
 * separate tree first, then copies it over the service's current one, which the starting budget is
 * read from.
 */
#include "upgrades/ProjectGameSettings.h"
#include <optional>
#include "core/ListResources.h"
#include "services/ServicesLog.h"
#include "services/Umbrella.h"
#include "upgrades/DefaultSettingsDocument.h"

namespace {

std::optional<int> StartingBudget() {
    const ProjectGameSettings* settings = ProjectServerInterface::GetGameSettings();
    // An empty result means no tree was available, which differs from a budget of 0.
    if (!settings) return std::nullopt;
    return settings->gameplaySettings.startingBudget;
}

}  // namespace

void ProjectGameSettings::AddMappings(MappingVisitor& m) {
    QVGameSettings::GameSettings::GameSettings::AddMappings(m);
    m.Map("gameplaySettings", gameplaySettings, false);
}

void ProjectServerInterface::RegisterServerObjects() {
    Umbrella::GameSettings().RegisterServerObject<ProjectGameSettings>("game");
    // The function is handed over, not its value, so a call after a load sees the new budget.
    ListResources::SetStartingBudgetSource(&StartingBudget);
}

ProjectGameSettings* ProjectServerInterface::GetGameSettings() {
    GameSettingsService& service = Umbrella::GameSettings();
    if (!service.HasServerObject()) RegisterServerObjects();
    // The cast gives nullptr when the service holds no document or one of another type, so callers
    // must check.
    return dynamic_cast<ProjectGameSettings*>(service.GetGameSettings());
}

ProjectGameSettings ProjectServerInterface::BuildGameSettings(const std::string& localPath, const std::string& url,
                                                              const std::string& dataDir,
                                                              GameSettingsLoadReport& report) {
    ProjectGameSettings settings;
    GameSettingsLoader::Build(settings, DefaultSettingsDocument(), localPath, url, dataDir, report);
    return settings;
}

GameSettingsLoadReport ProjectServerInterface::LoadGameSettings(const std::string& localPath, const std::string& url,
                                                                const std::string& dataDir) {
    GameSettingsLoadReport report;
    const ProjectGameSettings settings = BuildGameSettings(localPath, url, dataDir, report);
    // Assigning into the existing object keeps pointers to it valid. Without a tree the built
    // values are dropped, yet the warnings are still logged and returned.
    if (ProjectGameSettings* current = GetGameSettings()) *current = settings;
    for (const std::string& w : report.warnings) services_log::Notice(LogLevel::Warning, w);
    return report;
}
