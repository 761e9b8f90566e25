// The built-in copy of the local settings document, used under the local file's values.
#pragma once

const char* DefaultSettingsDocument();
