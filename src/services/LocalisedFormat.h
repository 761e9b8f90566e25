// A localised text used as a format: the translators' text decides where the argument goes.
#pragma once
#include <string>

// Formats text with one positional argument ("{0} feedback"). A text that is no valid format
// (a stray brace, an unknown placeholder) comes back as written, with a warning naming it.
std::string FormatLocalised(const std::string& key, const std::string& text, const std::string& argument);
