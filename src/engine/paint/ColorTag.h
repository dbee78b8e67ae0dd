#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>

#include <glm/vec4.hpp>

namespace Engine {

// A colour that counts as "this colour": every channel (alpha included) within tolerance
// of color, both in 0..1.
struct ColorTag {
    glm::vec4 color{1.f};
    float tolerance = 0.1f;

    bool operator==(const ColorTag& o) const { return color == o.color && tolerance == o.tolerance; }
};

// A tag turned into per-channel byte ranges, for counting texels quickly.
struct ColorRange {
    std::uint8_t lo[4];
    std::uint8_t hi[4];

    explicit ColorRange(const ColorTag& tag) {
        for (int i = 0; i < 4; ++i) {
            float c = std::clamp(tag.color[i], 0.f, 1.f) * 255.f, t = std::max(tag.tolerance, 0.f) * 255.f;
            lo[i] = std::uint8_t(std::clamp(std::ceil(c - t - 1e-3f), 0.f, 255.f));
            hi[i] = std::uint8_t(std::clamp(std::floor(c + t + 1e-3f), 0.f, 255.f));
        }
    }
    // packed: r in the lowest byte
    bool Contains(std::uint32_t packed) const {
        for (int i = 0; i < 4; ++i) {
            std::uint8_t v = std::uint8_t(packed >> (8 * i));
            if (v < lo[i] || v > hi[i]) return false;
        }
        return true;
    }
};

}  // namespace Engine
