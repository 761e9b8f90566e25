// The "settings" tool of the command line: checks a settings document, prints the merged settings.
#pragma once
#include <string>
#include <vector>

// args are the words after "settings": "check FILE [--complete]" or
// "dump [--settings-url URL] [--data-dir DIR] [--local FILE]".
// Returns 0 when clean, 1 when the document has problems (or cannot be read), 2 for a bad command line.
int RunSettingsTool(const std::vector<std::string>& args);

// The local settings file: assets/settings.json under the working folder, beside the
// executable's folder, or in the source tree; empty when none exists.
std::string FindLocalSettingsPath();
