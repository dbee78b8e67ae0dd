#pragma once
#include <cmath>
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

// Inline: the tween update evaluates it for every tween every frame.
[[gnu::always_inline]] inline float Evaluate(Ease ease, float t) {
    constexpr float kPi = 3.14159265358979f;
    constexpr float kBack = 1.70158f;
    switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1.f - std::cos(t * kPi * 0.5f);
    case Ease::OutSine: return std::sin(t * kPi * 0.5f);
    case Ease::InOutSine: return 0.5f * (1.f - std::cos(t * kPi));
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return t * (2.f - t);
    case Ease::InOutQuad: return t < 0.5f ? 2.f * t * t : 1.f - 2.f * (1.f - t) * (1.f - t);
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: { float u = 1.f - t; return 1.f - u * u * u; }
    case Ease::InOutCubic: {
        if (t < 0.5f) return 4.f * t * t * t;
        float u = 1.f - t;
        return 1.f - 4.f * u * u * u;
    }
    case Ease::InBack: return t * t * ((kBack + 1.f) * t - kBack);
    case Ease::OutBack: { float u = t - 1.f; return 1.f + u * u * ((kBack + 1.f) * u + kBack); }
    }
    return t;
}

// Content names: "Linear", "InSine", ..., "OutBack". Returns false for an unknown name.
bool ParseEase(std::string_view name, Ease& out);
const char* EaseName(Ease ease);

}  // namespace Engine
