// The brush kernels' lanes: N texels blended at a time with the bytes PaintInk::Coat() gives.
#pragma once
#include <bit>
#include <cstdint>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

#include "engine/paint/PaintInk.h"

static_assert(std::endian::native == std::endian::little, "texels are read as packed little-endian words");

// The soft-stamp code below is written once for N texels at a time: 4 in 16-byte lanes
// (the baseline everywhere), 8 in 32-byte lanes where the processor has them. Its helpers
// are always inlined into the function that runs them, whose target decides the width.
#if defined(__GNUC__)
#pragma GCC diagnostic ignored "-Wpsabi"   // 32-byte vectors are returned only by inlined helpers
#endif

namespace Engine::PaintLanes {

template <int N>
struct Wide;
template <>
struct Wide<4> {
    using F = float __attribute__((vector_size(16)));
    using I = std::int32_t __attribute__((vector_size(16)));
    using B = std::uint8_t __attribute__((vector_size(16)));
    using S = std::uint16_t __attribute__((vector_size(16)));
    using M = std::uint8_t __attribute__((vector_size(4)));   // one byte per texel
};
template <>
struct Wide<8> {
    using F = float __attribute__((vector_size(32)));
    using I = std::int32_t __attribute__((vector_size(32)));
    using B = std::uint8_t __attribute__((vector_size(32)));
    using S = std::uint16_t __attribute__((vector_size(32)));
    using M = std::uint8_t __attribute__((vector_size(8)));
};
template <int N> using Floats = typename Wide<N>::F;
template <int N> using Ints = typename Wide<N>::I;
template <int N> using Bytes = typename Wide<N>::B;
template <int N> using Shorts = typename Wide<N>::S;
using Lanes = Ints<4>;

#define KESTO_INLINE inline __attribute__((always_inline))

template <int N>
KESTO_INLINE Ints<N> Splat(std::int32_t v) { return Ints<N>{} + v; }
template <int N>
KESTO_INLINE Floats<N> Splat(float v) { return Floats<N>{} + v; }

template <int N>
KESTO_INLINE int Sum(const Ints<N>& v) {
    if constexpr (N == 8) {
        return Sum<4>(__builtin_shufflevector(v, v, 0, 1, 2, 3) + __builtin_shufflevector(v, v, 4, 5, 6, 7));
    } else {
        Ints<4> h = v + __builtin_shufflevector(v, v, 2, 3, 0, 1);
        h += __builtin_shufflevector(h, h, 1, 0, 3, 2);
        return h[0];
    }
}

template <class V, std::size_t... K>
KESTO_INLINE V EvenTwice(const V& v, std::index_sequence<K...>) {
    return __builtin_shufflevector(v, v, (K & ~std::size_t(1))...);
}

// Texels x .. x + N - 1 as 0, 1, 2...
template <int N, std::size_t... K>
KESTO_INLINE Ints<N> Iota(std::index_sequence<K...>) {
    return Ints<N>{int(K)...};
}

// N texels' weights for the integer blend, from their strengths times 256 (s): w, the
// strength in 256ths rounded (0..256), beside each 16-bit half of its texel, and the
// "firm" bit (a coat of real strength moves a channel at least one level) in each of its
// channels' bytes.
template <int N>
struct Weights {
    Shorts<N> w;
    Bytes<N> firm;
};

template <int N>
KESTO_INLINE Weights<N> WeightsOf(const Floats<N>& s) {
    const Shorts<N> w = Shorts<N>(__builtin_convertvector(s + 0.5f, Ints<N>));
    const Ints<N> firm = (s >= 8.f) & 0x01010101;
    return {EvenTwice(w, std::make_index_sequence<2 * N>{}), Bytes<N>(firm)};
}

// PaintInk::Coat() for texels that are all opaque, in integers with the same steps: each channel
// moves towards the ink by |ink - channel| * w / 256, rounded, at least one level when firm.
// Differences are taken both ways in unsigned bytes (one is zero), so the step is clamped
// by the one it applies to without knowing the sign. Products fit 16 bits (255 * 256 + 128);
// the even and odd bytes of each 16-bit lane are weighed apart, so nothing is unpacked.
template <int N>
KESTO_INLINE Bytes<N> MixOpaque(const Bytes<N>& d, const Bytes<N>& ink, const Weights<N>& k) {
    const Bytes<N> hi = d < ink ? ink : d, lo = d < ink ? d : ink;
    const Bytes<N> up = hi - d, down = d - lo, diff = up | down;
    const Shorts<N> wide = Shorts<N>(diff);
    const Shorts<N> even = ((wide & 0xff) * k.w + 128) >> 8;
    const Shorts<N> odd = ((wide >> 8) * k.w + 128) & 0xff00;
    Bytes<N> step = Bytes<N>(Shorts<N>(even | odd));
    const Bytes<N> least = diff < k.firm ? diff : k.firm;
    step = step < least ? least : step;
    return d - (step < down ? step : down) + (step < up ? step : up);
}

// The wide code's own instructions, where plain vector code would take several: written out,
// as intrinsics do not inline into its target. g++ checks the 32-byte operands once the
// helpers are inlined there; clang checks them where they stand, so it takes the plain forms.
#if (defined(__x86_64__) || defined(__i386__)) && !defined(__clang__)
#define KESTO_WIDE_ASM 1
#else
#define KESTO_WIDE_ASM 0
#endif

// a < b ? a : b, and a > b ? a : b, lane by lane: one instruction each.
template <int N>
KESTO_INLINE Floats<N> Min(const Floats<N>& a, const Floats<N>& b) {
#if defined(__SSE2__)
    if constexpr (N == 4) return __builtin_ia32_minps(a, b);
#endif
#if KESTO_WIDE_ASM
    if constexpr (N == 8) {
        Floats<N> r;
        asm("vminps %2, %1, %0" : "=x"(r) : "x"(a), "x"(b));
        return r;
    }
#endif
    return a < b ? a : b;
}
template <int N>
KESTO_INLINE Floats<N> Max(const Floats<N>& a, const Floats<N>& b) {
#if defined(__SSE2__)
    if constexpr (N == 4) return __builtin_ia32_maxps(a, b);
#endif
#if KESTO_WIDE_ASM
    if constexpr (N == 8) {
        Floats<N> r;
        asm("vmaxps %2, %1, %0" : "=x"(r) : "x"(a), "x"(b));
        return r;
    }
#endif
    return a > b ? a : b;
}

// Whether every texel is opaque (alpha 255).
template <int N>
KESTO_INLINE bool AllOpaque(const Ints<N>& texels) {
#if KESTO_WIDE_ASM
    if constexpr (N == 8) {
        bool all;
        asm("vptest %2, %1" : "=@ccc"(all) : "x"(texels), "x"(Splat<8>(std::int32_t(0xff000000u))));
        return all;
    }
#endif
    const Ints<N> opaque = (texels >> 24) == -1;
    std::uint64_t q[N / 2];
    std::memcpy(q, &opaque, sizeof q);
    std::uint64_t all = q[0];
    for (int k = 1; k < N / 2; ++k) all &= q[k];
    return all == ~0ull;
}

// Blends the four texels at p at strengths times 256 (s). Opaque texels count their
// changes in moved (-1 per changed texel), others in n.
inline void Blend4(std::uint8_t* p, const Floats<4>& s, const PaintInk& ink, const Bytes<4>& inkBytes, Lanes& moved, int& n) {
    Lanes before;
    std::memcpy(&before, p, 16);
    if (AllOpaque<4>(before)) {
        // Opaque below, the usual case.
        const Lanes after = Lanes(MixOpaque<4>(Bytes<4>(before), inkBytes, WeightsOf<4>(s)));
        std::memcpy(p, &after, 16);
        moved += after != before;
        return;
    }
    for (int j = 0; j < 4; ++j) {
        std::uint32_t b;
        std::memcpy(&b, p + 4 * j, 4);
        const std::uint32_t after = ink.Coat(b, s[j] * (1.f / 256.f));
        std::memcpy(p + 4 * j, &after, 4);
        n += after != b;
    }
}

// Blends count texels at p with the ink at strengths a (the mask already applied); returns
// how many changed.
inline int BlendSpan(std::uint8_t* p, const float* a, int count, const PaintInk& ink) {
    const Bytes<4> inkBytes = Bytes<4>(Splat<4>(std::int32_t(ink.packed)));
    Lanes moved = {0, 0, 0, 0};
    int n = 0, k = 0;
    for (; k + 4 <= count; k += 4, p += 16) {
        Floats<4> s;
        std::memcpy(&s, a + k, 16);
        Blend4(p, s * 256.f, ink, inkBytes, moved, n);
    }
    n -= Sum<4>(moved);
    for (; k < count; ++k, p += 4) {
        std::uint32_t before;
        std::memcpy(&before, p, 4);
        const std::uint32_t after = ink.Coat(before, a[k]);
        std::memcpy(p, &after, 4);
        n += after != before;
    }
    return n;
}

// Puts the ink as it is on count texels at p; returns how many changed.
inline int FillSpan(std::uint8_t* p, int count, std::uint32_t ink) {
    const Lanes packed = Splat<4>(std::int32_t(ink));
    Lanes moved = {0, 0, 0, 0};
    int k = 0;
    for (; k + 4 <= count; k += 4, p += 16) {
        Lanes before;
        std::memcpy(&before, p, 16);
        moved += packed != before;
        std::memcpy(p, &packed, 16);
    }
    int n = -Sum<4>(moved);
    for (; k < count; ++k, p += 4) {
        std::uint32_t before;
        std::memcpy(&before, p, 4);
        n += before != ink;
        std::memcpy(p, &ink, 4);
    }
    return n;
}

// Square roots of N floats, correctly rounded as std::sqrt's (so every width gives the
// same strengths).
template <int N>
KESTO_INLINE Floats<N> Sqrt(const Floats<N>& v) {
#if defined(__SSE2__)
    if constexpr (N == 4) return Floats<4>(_mm_sqrt_ps(__m128(v)));
#endif
#if KESTO_WIDE_ASM
    if constexpr (N == 8) {
        Floats<8> r;
        asm("vsqrtps %1, %0" : "=x"(r) : "x"(v));
        return r;
    }
#endif
    Floats<N> r;
    for (int k = 0; k < N; ++k) r[k] = std::sqrt(v[k]);
    return r;
}

}  // namespace Engine::PaintLanes
