// One line of the debug overlay's on-screen log.
#pragma once
#include <string>
#include <glm/glm.hpp>

struct ScreenMessageBlock {
    std::string Message;
    glm::vec4 Color{1.0f};
    bool Bold = false;
    bool operator==(const ScreenMessageBlock&) const = default;
};
