/*
 * Lets a caller choose object layers by bit mask, so a test for one layer is a shift and an AND.
 */
#pragma once
#include <cstdint>

namespace Engine {

// A set of object layers (0 to 31), one bit per layer.
struct LayerMask {
    std::uint32_t bits = ~0u;

    static constexpr LayerMask All() { return LayerMask{~0u}; }
    static constexpr LayerMask None() { return LayerMask{0u}; }
    // Of(3) sets bit 3, giving 8; a layer outside 0 to 31 gives an empty mask.
    static constexpr LayerMask Of(int layer) { return LayerMask{layer >= 0 && layer < 32 ? 1u << layer : 0u}; }

    constexpr bool Contains(int layer) const { return layer >= 0 && layer < 32 && ((bits >> layer) & 1u) != 0; }
    constexpr LayerMask operator|(LayerMask o) const { return LayerMask{bits | o.bits}; }
    constexpr bool operator==(const LayerMask&) const = default;
};

}  // namespace Engine
