/*
 * Formats a text known only at run time, so a malformed one shows up as an exception, which is
 * turned into a warning here.
 */
#include "services/LocalisedFormat.h"
#include <fmt/format.h>
#include "services/ServicesLog.h"

std::string FormatLocalised(const std::string& key, const std::string& text, const std::string& argument) {
    try {
        return fmt::format(fmt::runtime(text), argument);
    } catch (const fmt::format_error& e) {
        services_log::Warning(
            fmt::format("localised text {} is no valid format ({}); shown as written", key, e.what()));
        return text;
    }
}
