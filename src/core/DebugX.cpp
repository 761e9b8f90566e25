/*
 * Converts a float colour to a hex tag around the message and logs it; alpha plays no part.
 */
#include "core/DebugX.h"

#include <cmath>
#include <fmt/format.h>
#include "platform/Debug.h"

namespace {
// Channels outside 0..1 are clamped instead of wrapping around a byte.
unsigned Channel(float c) {
    const float scaled = c * 255.0f;
    // The negated test also catches NaN, which must not reach the cast.
    if (!(scaled > 0.0f)) return 0;
    if (scaled >= 255.0f) return 255;
    // 0.3 scales to 76.5 and becomes 76, written 4C.
    return static_cast<unsigned>(scaled);
}
}  // namespace

std::string DebugX::ColorText(std::string_view message, const glm::vec4& color) {
    return fmt::format("<color=#{:02X}{:02X}{:02X}>{}</color>", Channel(color.x), Channel(color.y), Channel(color.z),
                       message);
}

void DebugX::ColorMessage(std::string_view message, const glm::vec4& color) { Debug::Log(ColorText(message, color)); }
