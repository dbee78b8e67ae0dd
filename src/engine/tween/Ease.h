#pragma once
#include <cstdint>
#include <string_view>

namespace Engine {

// Easing curves: each maps 0 to 0 and 1 to 1. The back curves overshoot.
enum class Ease : std::uint8_t {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InBack, OutBack,
};

// What a tween uses when no easing is chosen.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

float Evaluate(Ease ease, float t);

// Content names: "Linear", "InSine", ..., "OutBack". Returns false for an unknown name.
bool ParseEase(std::string_view name, Ease& out);
const char* EaseName(Ease ease);

}  // namespace Engine
