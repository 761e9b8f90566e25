// The local settings document as built in (generated from assets/settings.json at build time),
// used under the local file's values.
#pragma once

const char* DefaultSettingsDocument();
