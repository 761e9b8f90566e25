// "coinstack simulate": hours of the real game played headless by the autopilot, with the
// numbers and the picture a designer tunes by; "--sweep FILE" plays many tunings side by side.
#pragma once
#include <string>
#include <vector>
#include <nlohmann/json.hpp>

int RunSimulateTool(const std::vector<std::string>& args);

// Sets a dotted key ("gameplaySettings.startingBudget", array items by index) of a settings
// document to a value; false with the reason when the document has no such key.
bool ApplySettingsOverride(nlohmann::json& document, const std::string& assignment, std::string& why);
