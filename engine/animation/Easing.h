#pragma once

#include <optional>
#include <string_view>

namespace engine {

// Easing curves: each maps a clamped time fraction 0..1 to a progress value that starts at 0 and
// ends at exactly 1 (the Back curves overshoot in between).
enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuint,
    OutQuint,
    InOutQuint,
    InSine,
    OutSine,
    InOutSine,
    InBack,
    OutBack,
    InOutBack,
};

// The overshoot of the Back curves (about 10 % past the target).
inline constexpr float kBackOvershoot = 1.70158f;

float Evaluate(Ease ease, float t);

// Names as scene files write them: "Linear", "OutBack", ...
std::string_view EaseName(Ease ease);
std::optional<Ease> ParseEase(std::string_view name);

}  // namespace engine
