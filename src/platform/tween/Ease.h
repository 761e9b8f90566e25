// The easing curves a tween can follow, and their names as scene data writes them.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

enum class Ease : std::uint8_t {
    Unset,  // the engine's default ease
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

// Eased progress for t in [0, 1]; Unset is treated as Linear here (the engine resolves it first).
float EaseValue(Ease ease, float t);
// "Linear", "OutQuad", "InExpo", ...; nothing for an unknown name.
std::optional<Ease> ParseEase(std::string_view name);
std::string_view EaseName(Ease ease);
