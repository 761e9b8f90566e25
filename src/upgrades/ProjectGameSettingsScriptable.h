// The settings asset: the whole settings tree with its local values.
#pragma once
#include "platform/Component.h"
#include "upgrades/ProjectGameSettings.h"

struct ProjectGameSettingsScriptable {
    ProjectGameSettings gameSettings;
};

// How the services reach the local settings asset from the scene.
class ProjectGameSettingsInterface : public Component {
public:
    ProjectGameSettingsScriptable* m_projectGameSettingsScriptable = nullptr;

    // The asset's tree, or nullptr when no asset is set.
    ProjectGameSettings* GetGameSettings() const {
        return m_projectGameSettingsScriptable ? &m_projectGameSettingsScriptable->gameSettings : nullptr;
    }
};
