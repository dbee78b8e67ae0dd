// The ink a brush lays down and the scalar coat of one texel with it: the reference blend.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>

#include <glm/vec4.hpp>

namespace Engine {

// One colour as the blends use it. Coat() is the texel-by-texel blend every paint operation
// is defined by; the lane kernels (PaintLanes.h) give the same bytes faster.
struct PaintInk {
    glm::vec4 c;             // 0..255
    int ci[3];               // rounded
    std::uint32_t packed;    // opaque, packed

    static PaintInk Of(glm::vec4 c255) {
        PaintInk ink;
        ink.c = c255;
        for (int i = 0; i < 3; ++i) ink.ci[i] = int(c255[i] + 0.5f);
        ink.packed = std::uint32_t(std::uint8_t(ink.ci[0])) | std::uint32_t(std::uint8_t(ink.ci[1])) << 8 |
                     std::uint32_t(std::uint8_t(ink.ci[2])) << 16 | 0xff000000u;
        return ink;
    }

    // The texel after a coat of this ink at strength a (0..1, colour alpha included). A coat
    // of real strength moves each channel at least one level, so repeated soft coats end on
    // the colour instead of stalling a level short of it.
    std::uint32_t Coat(std::uint32_t before, float a) const {
        if (a <= 0.f) return before;
        if (a >= 1.f) return packed;
        const int firm = a >= 1.f / 32.f;
        const int alpha = int(before >> 24);
        if (alpha == 255) {
            // Opaque below: a plain mix in fixed point, without branches per channel.
            const int w = int(a * 256.f + 0.5f);
            std::uint32_t after = 0xff000000u;
            for (int i = 0; i < 3; ++i) {
                const int d = int((before >> (8 * i)) & 0xff);
                const int diff = ci[i] - d;
                int step = (diff * w + (diff >= 0 ? 128 : -128)) / 256;
                const int sign = (diff > 0) - (diff < 0);
                step += sign * (step == 0) * firm;
                after |= std::uint32_t(d + step) << (8 * i);
            }
            return after;
        }
        // Straight-alpha "over": the colour weighs a, the old colour what shows through.
        const float dA = alpha * (1.f / 255.f);
        const float outA = a + dA * (1.f - a);
        const float keep = dA * (1.f - a);
        std::uint32_t after = 0;
        for (int i = 0; i < 3; ++i) {
            const int d = int((before >> (8 * i)) & 0xff);
            const float target = (c[i] * a + d * keep) / outA;
            int step = RoundAway(target - d);
            if (step == 0 && firm && std::fabs(c[i] - d) >= 1.f) step = c[i] > d ? 1 : -1;
            after |= std::uint32_t(std::clamp(d + step, 0, 255)) << (8 * i);
        }
        int stepA = RoundAway((255.f - alpha) * a);
        if (stepA == 0 && firm) stepA = 1;
        return after | std::uint32_t(std::clamp(alpha + stepA, 0, 255)) << 24;
    }

private:
    // Rounds half away from zero, so repeated soft coats reach the colour from either side.
    static int RoundAway(float x) { return x >= 0.f ? int(x + 0.5f) : -int(-x + 0.5f); }
};

}  // namespace Engine
