// Coloured log lines: a message wrapped in a rich-text colour tag.
#pragma once
#include <string>
#include <string_view>
#include <glm/glm.hpp>

class DebugX {
public:
    // Red, green, blue, alpha.
    static inline const glm::vec4 WarningColor{1.0f, 1.0f, 0.3f, 1.0f};
    static inline const glm::vec4 ErrorColor{1.0f, 0.4f, 0.4f, 1.0f};
    static inline const glm::vec4 DefaultColor{0.5f, 0.5f, 0.5f, 1.0f};

    // Writes "<color=#RRGGBB>message</color>" at information level.
    static void ColorMessage(std::string_view message, const glm::vec4& color = DefaultColor);
    // The line ColorMessage writes; each channel times 255, truncated to a byte.
    static std::string ColorText(std::string_view message, const glm::vec4& color = DefaultColor);
};
