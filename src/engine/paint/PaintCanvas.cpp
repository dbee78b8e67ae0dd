#include "engine/paint/PaintCanvas.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <utility>

#include <glm/common.hpp>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace Engine {

namespace {

// Rounds half away from zero, so repeated soft coats reach the colour from either side.
int RoundAway(float x) { return x >= 0.f ? int(x + 0.5f) : -int(-x + 0.5f); }

// Narrows [lo, hi] to the x where a * x <= c; false when no x qualifies.
bool Clip(float& lo, float& hi, float a, float c) {
    if (std::fabs(a) < 1e-9f) return c >= 0.f;
    if (a > 0.f) hi = std::min(hi, c / a);
    else lo = std::max(lo, c / a);
    return true;
}

}  // namespace

float PaintCanvas::Falloff::At(float d2) const {
    const float t = std::clamp((radius - std::sqrt(d2)) * invSpan, 0.f, 1.f);
    return t * t * (3.f - 2.f * t);
}

PaintCanvas::Falloff PaintCanvas::FalloffFor(float r, float inner) {
    // A hard brush has no rim: everything nearer than its radius is core (a finite factor
    // keeps 0 * factor a number).
    return {r, r > inner ? 1.f / (r - inner) : 1e30f};
}

PaintCanvas::PaintCanvas(TexturePtr texture) { SetTexture(std::move(texture)); }

PaintCanvas::~PaintCanvas() {
    auto watchers = watchers_;
    for (PaintWatcher* w : watchers) w->OnCanvasGone(*this);
}

void PaintCanvas::SetTexture(TexturePtr texture) {
    texture_ = std::move(texture);
    CaptureInitial();
    maskBuiltFor_ = nullptr;
    ResetWatchers();
}

void PaintCanvas::CaptureInitial() {
    KeepInitialState();
    paintedSinceClear_ = {};
    knownVersion_ = texture_ ? texture_->Version() : 0;
}

void PaintCanvas::KeepInitialState() {
    // A blank layer (the usual start) is kept as its colour, not as a copy of every texel.
    glm::u8vec4 colour;
    initialUniform_ = texture_ && texture_->IsUniform(colour);
    initialColour_ = initialUniform_ ? PackRgba(colour) : 0;
    if (initialUniform_) std::vector<std::uint8_t>().swap(initial_);
    else initial_ = texture_ ? texture_->Pixels() : std::vector<std::uint8_t>{};
    initialBytes_ = texture_ ? size_t(texture_->Width()) * texture_->Height() * 4 : 0;
}

void PaintCanvas::SetMask(TexturePtr mask) {
    mask_ = std::move(mask);
    maskBuiltFor_ = nullptr;
}

void PaintCanvas::AddWatcher(PaintWatcher* watcher) {
    if (watcher && std::find(watchers_.begin(), watchers_.end(), watcher) == watchers_.end())
        watchers_.push_back(watcher);
}

void PaintCanvas::RemoveWatcher(PaintWatcher* watcher) {
    watchers_.erase(std::remove(watchers_.begin(), watchers_.end(), watcher), watchers_.end());
}

void PaintCanvas::ResetWatchers() {
    auto watchers = watchers_;
    for (PaintWatcher* w : watchers) w->OnCanvasReset(*this);
}

void PaintCanvas::SyncExternalChanges() {
    if (!texture_ || texture_->Version() == knownVersion_) return;
    knownVersion_ = texture_->Version();
    if (initialBytes_ != texture_->Pixels().size()) {
        // Resized behind our back: its new content is the new initial state.
        KeepInitialState();
        paintedSinceClear_ = {};
        maskBuiltFor_ = nullptr;
    } else {
        paintedSinceClear_ = {0, 0, Width(), Height()};
    }
    ResetWatchers();
}

std::uint8_t* PaintCanvas::MutableData() {
    // The texture's writable accessor marks the whole picture dirty; painting marks
    // only the region it touched, so it writes through the (non-const) vector directly.
    return const_cast<std::uint8_t*>(texture_->Pixels().data());
}

void PaintCanvas::RebuildMask() {
    const int w = Width(), h = Height();
    if (!mask_ || mask_->Empty()) {
        maskWeight_.clear();
        maskBuiltFor_ = mask_.get();
        maskVersion_ = mask_ ? mask_->Version() : 0;
        return;
    }
    maskWeight_.assign(size_t(w) * h, 0);
    const int mw = mask_->Width(), mh = mask_->Height();
    const auto& mp = mask_->Pixels();
    for (int y = 0; y < h; ++y) {
        int my = std::min(mh - 1, int((2L * y + 1) * mh / (2L * h)));
        for (int x = 0; x < w; ++x) {
            int mx = std::min(mw - 1, int((2L * x + 1) * mw / (2L * w)));
            maskWeight_[size_t(y) * w + x] = mp[(size_t(my) * mw + mx) * 4 + 3];
        }
    }
    maskBuiltFor_ = mask_.get();
    maskVersion_ = mask_->Version();
    maskW_ = w;
    maskH_ = h;
}

void PaintCanvas::Begin() {
    SyncExternalChanges();
    if (mask_.get() != maskBuiltFor_ || (mask_ && (mask_->Version() != maskVersion_ || maskW_ != Width() || maskH_ != Height())))
        RebuildMask();
}

void PaintCanvas::SaveBefore(std::uint32_t first, std::uint32_t count) {
    if (before_.size() < size_t(count) * 4) before_.resize(size_t(count) * 4);
    std::memcpy(before_.data(), texture_->Pixels().data() + size_t(first) * 4, size_t(count) * 4);
}

void PaintCanvas::Report(std::uint32_t first, std::uint32_t count) {
    const TexelSpan span{first, count, before_.data(), texture_->Pixels().data() + size_t(first) * 4};
    for (PaintWatcher* w : watchers_) w->OnTexelsChanged(*this, span);
}

void PaintCanvas::Finish(int x0, int y0, int x1, int y1) {
    texture_->MarkDirty(x0, y0, x1, y1);
    knownVersion_ = texture_->Version();
    paintedSinceClear_.Include(x0, y0, x1, y1);
}

PaintCanvas::Ink PaintCanvas::MakeInk(glm::vec4 c255) {
    Ink ink;
    ink.c = c255;
    for (int i = 0; i < 3; ++i) ink.ci[i] = int(c255[i] + 0.5f);
    ink.packed = PackRgba({std::uint8_t(ink.ci[0]), std::uint8_t(ink.ci[1]), std::uint8_t(ink.ci[2]), 255});
    return ink;
}

static_assert(std::endian::native == std::endian::little, "texels are read as packed little-endian words");

namespace {

// The texel after a coat of ink at strength a (0..1, colour alpha included). A coat of
// real strength moves each channel at least one level, so repeated soft coats end on the
// colour instead of stalling a level short of it.
template <class Ink>
inline std::uint32_t Mix(std::uint32_t before, const Ink& ink, float a) {
    if (a <= 0.f) return before;
    if (a >= 1.f) return ink.packed;
    const int firm = a >= 1.f / 32.f;
    const int alpha = int(before >> 24);
    if (alpha == 255) {
        // Opaque below: a plain mix in fixed point, without branches per channel.
        const int w = int(a * 256.f + 0.5f);
        std::uint32_t after = 0xff000000u;
        for (int i = 0; i < 3; ++i) {
            const int d = int((before >> (8 * i)) & 0xff);
            const int diff = ink.ci[i] - d;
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
        const float target = (ink.c[i] * a + d * keep) / outA;
        int step = RoundAway(target - d);
        if (step == 0 && firm && std::fabs(ink.c[i] - d) >= 1.f) step = ink.c[i] > d ? 1 : -1;
        after |= std::uint32_t(std::clamp(d + step, 0, 255)) << (8 * i);
    }
    int stepA = RoundAway((255.f - alpha) * a);
    if (stepA == 0 && firm) stepA = 1;
    return after | std::uint32_t(std::clamp(alpha + stepA, 0, 255)) << 24;
}

}  // namespace

// The soft-stamp code below is written once for N texels at a time: 4 in 16-byte lanes
// (the baseline everywhere), 8 in 32-byte lanes where the processor has them. Its helpers
// are always inlined into the function that runs them, whose target decides the width.
#if defined(__GNUC__)
#pragma GCC diagnostic ignored "-Wpsabi"   // 32-byte vectors are returned only by inlined helpers
#endif

namespace {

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

// Mix() for texels that are all opaque, in integers with the same steps: each channel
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
template <class Ink>
inline void Blend4(std::uint8_t* p, const Floats<4>& s, const Ink& ink, const Bytes<4>& inkBytes, Lanes& moved, int& n) {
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
        const std::uint32_t after = Mix(b, ink, s[j] * (1.f / 256.f));
        std::memcpy(p + 4 * j, &after, 4);
        n += after != b;
    }
}

// Blends count texels at p with the ink at strengths a (the mask already applied); returns
// how many changed.
template <class Ink>
int BlendSpan(std::uint8_t* p, const float* a, int count, const Ink& ink) {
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
        const std::uint32_t after = Mix(before, ink, a[k]);
        std::memcpy(p, &after, 4);
        n += after != before;
    }
    return n;
}

// Puts the ink as it is on count texels at p; returns how many changed.
int FillSpan(std::uint8_t* p, int count, std::uint32_t ink) {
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

}  // namespace

template <int N, bool Masked>
KESTO_INLINE int PaintCanvas::PaintDiscSpan(std::uint8_t* p, int x0, int x1, int rowEnd, const DiscRow& row,
                                            const Falloff& f, const Ink& ink) {
    // Held in locals: the texel stores could otherwise alias them.
    const float* const dx2 = row.dx2;
    const std::uint8_t* const weight = row.weight;
    const float dy2 = row.dy2, base = row.base, full = base * 256.f, radius = f.radius, invSpan = f.invSpan;
    const Bytes<N> inkN = Bytes<N>(Splat<N>(std::int32_t(ink.packed)));
    const Bytes<4> ink4 = Bytes<4>(Splat<4>(std::int32_t(ink.packed)));
    // The strengths times 256 of texels x .. x + M - 1, the same floats Falloff::At() gives
    // (the core comes out at full strength on its own).
    auto strengths = [&]<int M>(int x) __attribute__((always_inline)) {
        Floats<M> d2;
        std::memcpy(&d2, dx2 + x, sizeof d2);
        d2 += dy2;
        const Floats<M> t = Min<M>(Max<M>((radius - Sqrt<M>(d2)) * invSpan, Floats<M>{}), Splat<M>(1.f));
        Floats<M> s = t * t * (3.f - 2.f * t) * full;
        if constexpr (Masked) {
            typename Wide<M>::M m;
            std::memcpy(&m, weight + x, M);
            s *= __builtin_convertvector(m, Floats<M>) * (1.f / 255.f);
        }
        return s;
    };
    int x = x0;
    // Opaque below, the usual case: the integer blend, while the texels are.
    auto blend = [&]<int M>(const Bytes<M>& inkM, Ints<M>& same) __attribute__((always_inline)) {
        Ints<M> before;
        std::memcpy(&before, p, sizeof before);
        if (!AllOpaque<M>(before)) return false;
        const Ints<M> after =
            Ints<M>(MixOpaque<M>(Bytes<M>(before), inkM, WeightsOf<M>(strengths.template operator()<M>(x))));
        std::memcpy(p, &after, sizeof after);
        same += after == before;   // -1 per texel left as it was
        x += M;
        p += 4 * M;
        return true;
    };
    Ints<N> same = {};
    while (x + N - 1 <= x1 && blend.template operator()<N>(inkN, same)) {
    }
    int n = Sum<N>(same);
    if constexpr (N != 4) {
        Ints<4> rest = {};
        if (x + 3 <= x1 && blend.template operator()<4>(ink4, rest)) n += Sum<4>(rest);
    }
    n += x - x0;
    if (x + 3 <= x1) {
        // Some texels below are see-through.
        Lanes moved = {0, 0, 0, 0};
        for (; x + 3 <= x1; x += 4, p += 16) Blend4(p, strengths.template operator()<4>(x), ink, ink4, moved, n);
        n -= Sum<4>(moved);
    }
    if (x > x1) return n;
    // The last one to three texels, as four while the row has room: the texels past the
    // span are read and written back as they were.
    if (x + 3 <= rowEnd) {
        Lanes before;
        std::memcpy(&before, p, 16);
        const Lanes in = Iota<4>(std::make_index_sequence<4>{}) + x <= x1;
        if (AllOpaque<4>(before | ~in)) {
            const Lanes mixed =
                Lanes(MixOpaque<4>(Bytes<4>(before), ink4, WeightsOf<4>(strengths.template operator()<4>(x))));
            const Lanes after = in ? mixed : before;
            std::memcpy(p, &after, 16);
            return n - Sum<4>(after != before);
        }
    }
    for (; x <= x1; ++x, p += 4) {
        float a = f.At(dx2[x] + dy2) * base;
        if constexpr (Masked) a *= weight[x] * (1.f / 255.f);
        std::uint32_t before;
        std::memcpy(&before, p, 4);
        const std::uint32_t after = Mix(before, ink, a);
        std::memcpy(p, &after, 4);
        n += after != before;
    }
    return n;
}

void PaintCanvas::Prefetch(int y, int xs, int xe) const {
    if (y < 0 || y >= Height() || xe < xs) return;
    const size_t first = size_t(y) * size_t(Width()) + size_t(xs), last = first + size_t(xe - xs);
    // A stamp's rows lie a whole texture row apart, further than the hardware looks ahead.
    const std::uint8_t* p = texture_->Pixels().data();
    for (size_t b = first * 4; b <= last * 4 + 3; b += 64) __builtin_prefetch(p + b, 1);
    __builtin_prefetch(p + last * 4 + 3, 1);
    if (!maskWeight_.empty()) {
        for (size_t b = first; b <= last; b += 64) __builtin_prefetch(maskWeight_.data() + b);
        __builtin_prefetch(maskWeight_.data() + last);
    }
}

template <class Strength>
int PaintCanvas::PaintRow(int y, int xs, int xe, const Ink& ink, Strength&& strength) {
    if (xe < xs) return 0;
    const std::uint32_t first = std::uint32_t(y) * std::uint32_t(Width()) + std::uint32_t(xs);
    const int count = xe - xs + 1;
    if (rowStrength_.size() < size_t(count)) rowStrength_.resize(size_t(count));
    float* a = rowStrength_.data();
    for (int x = xs; x <= xe; ++x) a[x - xs] = strength(x);
    const bool watched = !watchers_.empty();
    if (watched) SaveBefore(first, std::uint32_t(count));
    if (!maskWeight_.empty()) {
        const std::uint8_t* weight = maskWeight_.data() + first;
        for (int k = 0; k < count; ++k) a[k] *= weight[k] * (1.f / 255.f);
    }
    const int n = BlendSpan(MutableData() + size_t(first) * 4, a, count, ink);
    // Handed over row by row, while the values are still in the nearest cache.
    if (watched && n) Report(first, std::uint32_t(count));
    return n;
}

int PaintCanvas::PaintDisc(glm::vec2 center, const Brush& brush) {
    if (!texture_ || texture_->Empty() || !std::isfinite(center.x) || !std::isfinite(center.y)) return 0;
    Begin();
    const float r = std::max(brush.radius, 0.5f);
    const Ink ink = MakeInk(glm::clamp(brush.color, 0.f, 1.f) * 255.f);
    const float base = std::clamp(brush.opacity, 0.f, 1.f) * std::clamp(brush.color.a, 0.f, 1.f);
    if (base <= 0.f) return 0;
    const float inner = r * std::clamp(brush.hardness, 0.f, 1.f);
    const Falloff falloff = FalloffFor(r, inner);
#if defined(__x86_64__) || defined(__i386__)
    if (wideLanes_) return PaintDiscWide(center, r, inner, base, ink, falloff);
#endif
    return PaintDiscNarrow(center, r, inner, base, ink, falloff);
}

template <int N, bool Masked>
KESTO_INLINE int PaintCanvas::PaintDiscRows(glm::vec2 center, float r, float inner, float base, const Ink& ink,
                                            const Falloff& falloff) {
    const int w = Width(), h = Height();
    const float r2 = r * r, inner2 = inner * inner;
    // Unmasked at full strength the core takes the ink as it is: filled, not blended.
    const bool fillCore = !Masked && base == 1.f;
    const bool watched = !watchers_.empty();
    int y0 = std::max(0, int(std::floor(center.y - r))), y1 = std::min(h - 1, int(std::ceil(center.y + r)));
    const int px0 = std::max(0, int(std::floor(center.x - r))), px1 = std::min(w - 1, int(std::ceil(center.x + r)));
    // A column's squared distance from the centre is the same in every row.
    if (columnDx2_.size() < size_t(w)) columnDx2_.resize(size_t(w));
    float* const dx2 = columnDx2_.data();
    for (int x = px0; x <= px1; ++x) {
        const float dx = x + 0.5f - center.x;
        dx2[x] = dx * dx;
    }
    int changed = 0, bx0 = w, bx1 = -1, by0 = h, by1 = -1;
    for (int y = y0; y <= y1; ++y) {
        const float dy = y + 0.5f - center.y, dy2 = dy * dy;
        if (dy2 > r2) continue;
        const float half = std::sqrt(r2 - dy2);
        const int xs = std::max(0, int(std::ceil(center.x - half - 0.5f)));
        const int xe = std::min(w - 1, int(std::floor(center.x + half - 0.5f)));
        if (y < y1) Prefetch(y + 1, px0, px1);
        if (xe < xs) continue;
        // The row's hard core, where it is filled.
        int cs = xe + 1, ce = xe;
        if (fillCore && dy2 <= inner2) {
            const float ch = std::sqrt(inner2 - dy2);
            cs = std::max(xs, int(std::ceil(center.x - ch - 0.5f)));
            ce = std::min(xe, int(std::floor(center.x + ch - 0.5f)));
            if (cs > ce) cs = xe + 1, ce = xe;
        }
        const int count = xe - xs + 1;
        const std::uint32_t first = std::uint32_t(y) * std::uint32_t(w) + std::uint32_t(xs);
        if (watched) SaveBefore(first, std::uint32_t(count));
        std::uint8_t* p = MutableData() + size_t(y) * size_t(w) * 4;   // the row; texel x at p + 4x
        const DiscRow row{dx2, dy2, base, Masked ? maskWeight_.data() + size_t(y) * w : nullptr};
        int n;
        // The soft ends are painted four texels at a time, each rounded out to whole fours
        // into the core.
        const int left = (cs - xs + 3) & ~3, right = (xe - ce + 3) & ~3;
        if (fillCore && left + right <= count) {
            n = PaintDiscSpan<N, Masked>(p + size_t(xs) * 4, xs, xs + left - 1, w - 1, row, falloff, ink) +
                FillSpan(p + size_t(xs + left) * 4, count - left - right, ink.packed) +
                PaintDiscSpan<N, Masked>(p + size_t(xe + 1 - right) * 4, xe + 1 - right, xe, w - 1, row, falloff,
                                                 ink);
        } else {
            n = PaintDiscSpan<N, Masked>(p + size_t(xs) * 4, xs, xe, w - 1, row, falloff, ink);
        }
        if (watched && n) Report(first, std::uint32_t(count));
        if (n) {
            changed += n;
            bx0 = std::min(bx0, xs); bx1 = std::max(bx1, xe);
            by0 = std::min(by0, y); by1 = y;
        }
    }
    if (changed) Finish(bx0, by0, bx1 + 1, by1 + 1);
    return changed;
}

bool PaintCanvas::wideLanes_ = PaintCanvas::HasWideLanes();

bool PaintCanvas::HasWideLanes() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_cpu_init();   // may run before the runtime has looked at the processor
    return __builtin_cpu_supports("avx2");
#else
    return false;
#endif
}

void PaintCanvas::UseWideLanes(bool use) { wideLanes_ = use && HasWideLanes(); }

int PaintCanvas::PaintDiscNarrow(glm::vec2 center, float r, float inner, float base, const Ink& ink,
                                 const Falloff& falloff) {
    if (!maskWeight_.empty()) return PaintDiscRows<4, true>(center, r, inner, base, ink, falloff);
    return PaintDiscRows<4, false>(center, r, inner, base, ink, falloff);
}

#if defined(__x86_64__) || defined(__i386__)
__attribute__((target("avx2"))) int PaintCanvas::PaintDiscWide(glm::vec2 center, float r, float inner, float base,
                                                              const Ink& ink, const Falloff& falloff) {
    if (!maskWeight_.empty()) return PaintDiscRows<8, true>(center, r, inner, base, ink, falloff);
    return PaintDiscRows<8, false>(center, r, inner, base, ink, falloff);
}
#endif

int PaintCanvas::PaintLine(glm::vec2 from, glm::vec2 to, const Brush& brush, bool skipStart) {
    if (!texture_ || texture_->Empty()) return 0;
    if (!std::isfinite(from.x) || !std::isfinite(from.y) || !std::isfinite(to.x) || !std::isfinite(to.y)) return 0;
    const glm::vec2 d = to - from;
    const float len = std::sqrt(d.x * d.x + d.y * d.y);
    if (len < 1e-4f) return skipStart ? 0 : PaintDisc(to, brush);
    Begin();
    const int w = Width(), h = Height();
    const float r = std::max(brush.radius, 0.5f), r2 = r * r;
    const Ink ink = MakeInk(glm::clamp(brush.color, 0.f, 1.f) * 255.f);
    const float base = std::clamp(brush.opacity, 0.f, 1.f) * std::clamp(brush.color.a, 0.f, 1.f);
    if (base <= 0.f) return 0;
    const Falloff falloff = FalloffFor(r, r * std::clamp(brush.hardness, 0.f, 1.f));
    const glm::vec2 dir = d / len, nrm{-dir.y, dir.x};
    int y0 = std::max(0, int(std::floor(std::min(from.y, to.y) - r)));
    int y1 = std::min(h - 1, int(std::ceil(std::max(from.y, to.y) + r)));
    int changed = 0, bx0 = w, bx1 = -1, by0 = h, by1 = -1;
    for (int y = y0; y <= y1; ++y) {
        const float py = y + 0.5f;
        // The row meets the capsule in one interval: the union of the end discs and the band.
        float lo = 1e30f, hi = -1e30f;
        for (glm::vec2 e : {from, to}) {
            const float dy = py - e.y, rem = r2 - dy * dy;
            if (rem >= 0.f) {
                const float half = std::sqrt(rem);
                lo = std::min(lo, e.x - half);
                hi = std::max(hi, e.x + half);
            }
        }
        // The band: 0 <= dir.(p - from) <= len and |nrm.(p - from)| <= r, with p = (from.x + X, py).
        const float ry = py - from.y;
        float blo = -1e30f, bhi = 1e30f;
        const bool band = Clip(blo, bhi, -dir.x, dir.y * ry) && Clip(blo, bhi, dir.x, len - dir.y * ry) &&
                          Clip(blo, bhi, nrm.x, r - nrm.y * ry) && Clip(blo, bhi, -nrm.x, r + nrm.y * ry);
        if (band && blo <= bhi) {
            lo = std::min(lo, from.x + blo);
            hi = std::max(hi, from.x + bhi);
        }
        if (lo > hi) continue;
        const int xs = std::max(0, int(std::ceil(lo - 0.5f)) - 1);
        const int xe = std::min(w - 1, int(std::floor(hi - 0.5f)) + 1);
        const int n = PaintRow(y, xs, xe, ink, [&](int x) {
            const glm::vec2 rel{x + 0.5f - from.x, ry};
            const float t = std::clamp(rel.x * dir.x + rel.y * dir.y, 0.f, len);
            const glm::vec2 q = rel - dir * t;
            const float d2 = q.x * q.x + q.y * q.y;
            if (d2 > r2 || (skipStart && rel.x * rel.x + rel.y * rel.y <= r2)) return 0.f;
            return base * falloff.At(d2);
        });
        if (n) {
            changed += n;
            bx0 = std::min(bx0, xs); bx1 = std::max(bx1, xe);
            by0 = std::min(by0, y); by1 = y;
        }
    }
    if (changed) Finish(bx0, by0, bx1 + 1, by1 + 1);
    return changed;
}

namespace {

inline Lanes Texel(const std::uint8_t* p) { return Lanes{p[0], p[1], p[2], p[3]}; }

// A picture's bilinear blend of four texels, per channel: along x on both rows, then along y.
inline Floats<4> Bilinear(const std::uint8_t* p00, const std::uint8_t* p10, const std::uint8_t* p01,
                           const std::uint8_t* p11, float fx, float fy) {
    const Lanes q00 = Texel(p00), q10 = Texel(p10), q01 = Texel(p01), q11 = Texel(p11);
    const Floats<4> lower =
        __builtin_convertvector(q00, Floats<4>) + __builtin_convertvector(q10 - q00, Floats<4>) * fx;
    const Floats<4> upper =
        __builtin_convertvector(q01, Floats<4>) + __builtin_convertvector(q11 - q01, Floats<4>) * fx;
    return lower + (upper - lower) * fy;
}

}  // namespace

int PaintCanvas::DrawTexture(const Engine::Texture& picture, glm::vec2 center, glm::vec2 halfSize, glm::vec4 tint,
                             float opacity) {
    return DrawTexture(picture, center, halfSize, tint, opacity, {0, 0, Width(), Height()});
}

int PaintCanvas::DrawTexture(const Engine::Texture& picture, glm::vec2 center, glm::vec2 halfSize, glm::vec4 tint,
                             float opacity, const DirtyRect& within) {
    if (!texture_ || texture_->Empty() || picture.Empty() || halfSize.x <= 0.f || halfSize.y <= 0.f) return 0;
    if (!std::isfinite(center.x) || !std::isfinite(center.y)) return 0;
    opacity = std::clamp(opacity, 0.f, 1.f);
    if (opacity <= 0.f) return 0;
    Begin();
    const int w = Width(), h = Height();
    const float left = center.x - halfSize.x, bottom = center.y - halfSize.y;
    const DirtyRect drawn = DrawnRect(center, halfSize);
    const int x0 = std::max(drawn.x0, within.x0), x1 = std::min(drawn.x1, within.x1) - 1;
    const int y0 = std::max(drawn.y0, within.y0), y1 = std::min(drawn.y1, within.y1) - 1;
    if (x1 < x0 || y1 < y0) return 0;
    const int pw = picture.Width(), ph = picture.Height();
    const std::uint8_t* pp = picture.Pixels().data();
    std::uint8_t* data = MutableData();
    // The horizontal taps are the same for every row: worked out once per column. They only
    // grow along the row, so the texels that reach a picture column form one run.
    taps_.resize(size_t(x1 - x0 + 1));
    for (int x = x0; x <= x1; ++x) {
        const float sx = (x + 0.5f - left) / (2.f * halfSize.x) * pw - 0.5f;
        const int ix = int(std::floor(sx));
        taps_[size_t(x - x0)] = {std::clamp(ix, 0, pw - 1) * 4, std::clamp(ix + 1, 0, pw - 1) * 4, sx - ix};
    }
    // Per picture column, the first texel (from x0) whose taps reach it or a column after it,
    // and the last whose taps reach it or one before: the texels x0 + i .. x0 + j whose taps
    // reach columns first .. last are i = reachFrom_[first], j = reachTo_[last].
    const int columns = x1 - x0 + 1;
    reachFrom_.resize(size_t(pw));
    reachTo_.resize(size_t(pw));
    for (int col = 0, i = 0, j = -1; col < pw; ++col) {
        while (i < columns && taps_[size_t(i)].x1 < col * 4) ++i;
        while (j + 1 < columns && taps_[size_t(j + 1)].x0 <= col * 4) ++j;
        reachFrom_[size_t(col)] = i;
        reachTo_[size_t(col)] = j;
    }
    auto reaching = [&](TexelRun cols) -> TexelRun {
        return {reachFrom_[size_t(cols.first)], reachTo_[size_t(cols.last)]};
    };
    const Floats<4> tint4 = {tint.r, tint.g, tint.b, tint.a};
    int changed = 0, bx0 = w, bx1 = -1, by0 = h, by1 = -1;
    const bool watched = !watchers_.empty();
    for (int y = y0; y <= y1; ++y) {
        const float sy = (y + 0.5f - bottom) / (2.f * halfSize.y) * ph - 0.5f;
        const int iy = int(std::floor(sy));
        const float fy = sy - iy;
        const int iy0 = std::clamp(iy, 0, ph - 1), iy1 = std::clamp(iy + 1, 0, ph - 1);
        const std::uint8_t* r0 = pp + size_t(iy0) * pw * 4;
        const std::uint8_t* r1 = pp + size_t(iy1) * pw * 4;
        // Where both picture rows are clear every weight of alpha is zero and nothing changes:
        // only the texels that reach a visible run of either row are worked out.
        drawRuns_.clear();
        {
            const std::vector<TexelRun>& a = picture.VisibleRuns(iy0);
            const std::vector<TexelRun>& b = picture.VisibleRuns(iy1);
            size_t i = 0, j = 0;
            const bool two = iy1 != iy0;
            while (i < a.size() || (two && j < b.size())) {
                TexelRun cols;
                if (two && j < b.size() && (i == a.size() || b[j].first < a[i].first)) cols = b[j++];
                else cols = a[i++];
                const TexelRun t = reaching(cols);
                if (t.last < t.first) continue;
                if (!drawRuns_.empty() && t.first <= drawRuns_.back().last + 1)
                    drawRuns_.back().last = std::max(drawRuns_.back().last, t.last);
                else
                    drawRuns_.push_back(t);
            }
        }
        if (drawRuns_.empty()) continue;
        const int rx0 = x0 + drawRuns_.front().first, rx1 = x0 + drawRuns_.back().last;
        const std::uint32_t row = std::uint32_t(y) * std::uint32_t(w);
        if (watched) SaveBefore(row + std::uint32_t(rx0), std::uint32_t(rx1 - rx0 + 1));
        int n = 0;
        for (const TexelRun& run : drawRuns_)
            for (int x = x0 + run.first; x <= x0 + run.last; ++x) {
                const Tap& t = taps_[size_t(x - x0)];
                // The four channels side by side, each with the same operations one alone gets.
                const Floats<4> v = Bilinear(r0 + t.x0, r0 + t.x1, r1 + t.x0, r1 + t.x1, t.fx, fy) * tint4;
                float a = v[3] * (1.f / 255.f) * opacity;
                if (!maskWeight_.empty()) a *= maskWeight_[row + x] * (1.f / 255.f);
                if (a <= 0.f) continue;
                const glm::vec4 c{v[0], v[1], v[2], v[3]};
                std::uint8_t* p = data + size_t(row + x) * 4;
                std::uint32_t before;
                std::memcpy(&before, p, 4);
                const std::uint32_t after = Mix(before, MakeInk(glm::clamp(c, 0.f, 255.f)), a);
                std::memcpy(p, &after, 4);
                n += after != before;
            }
        if (watched && n) Report(row + std::uint32_t(rx0), std::uint32_t(rx1 - rx0 + 1));
        if (n) {
            changed += n;
            bx0 = std::min(bx0, rx0);
            bx1 = std::max(bx1, rx1);
            by0 = std::min(by0, y);
            by1 = y;
        }
    }
    if (changed) Finish(bx0, by0, bx1 + 1, by1 + 1);
    return changed;
}

DirtyRect PaintCanvas::DrawnRect(glm::vec2 center, glm::vec2 halfSize) const {
    return {std::max(0, int(std::ceil(center.x - halfSize.x - 0.5f))),
            std::max(0, int(std::ceil(center.y - halfSize.y - 0.5f))),
            std::min(Width(), int(std::floor(center.x + halfSize.x - 0.5f)) + 1),
            std::min(Height(), int(std::floor(center.y + halfSize.y - 0.5f)) + 1)};
}

bool PaintCanvas::SetTexel(int x, int y, glm::u8vec4 rgba) {
    if (!texture_ || x < 0 || y < 0 || x >= Width() || y >= Height()) return false;
    Begin();
    const std::uint32_t index = std::uint32_t(y) * std::uint32_t(Width()) + std::uint32_t(x);
    std::uint8_t* p = MutableData() + size_t(index) * 4;
    std::uint32_t before;
    std::memcpy(&before, p, 4);
    const std::uint32_t after = PackRgba(rgba);
    if (before == after) return false;
    if (!watchers_.empty()) SaveBefore(index, 1);
    std::memcpy(p, &after, 4);
    if (!watchers_.empty()) Report(index, 1);
    Finish(x, y, x + 1, y + 1);
    return true;
}

void PaintCanvas::Clear() {
    if (!texture_) return;
    SyncExternalChanges();
    const DirtyRect r = paintedSinceClear_;
    paintedSinceClear_ = {};
    Restore(r);
}

void PaintCanvas::Clear(const DirtyRect& within) {
    if (!texture_) return;
    SyncExternalChanges();
    // What was painted outside stays painted: the record of it stays as it was.
    const DirtyRect& p = paintedSinceClear_;
    Restore({std::max(p.x0, within.x0), std::max(p.y0, within.y0), std::min(p.x1, within.x1),
             std::min(p.y1, within.y1)});
}

void PaintCanvas::Restore(const DirtyRect& r) {
    if (r.Empty()) return;
    const std::uint32_t w = std::uint32_t(Width()), count = std::uint32_t(r.x1 - r.x0);
    std::uint8_t* data = MutableData();
    bool any = false;
    for (int y = r.y0; y < r.y1; ++y) {
        const std::uint32_t first = std::uint32_t(y) * w + std::uint32_t(r.x0);
        const size_t bytes = size_t(count) * 4;
        std::uint8_t* row = data + size_t(first) * 4;
        if (initialUniform_) {
            bool same = true;
            for (std::uint32_t i = 0; i < count && same; ++i) {
                std::uint32_t v;
                std::memcpy(&v, row + size_t(i) * 4, 4);
                same = v == initialColour_;
            }
            if (same) continue;
        } else if (std::memcmp(row, initial_.data() + size_t(first) * 4, bytes) == 0) {
            continue;
        }
        const bool watched = !watchers_.empty();
        if (watched) SaveBefore(first, count);
        if (initialUniform_)
            for (std::uint32_t i = 0; i < count; ++i) std::memcpy(row + size_t(i) * 4, &initialColour_, 4);
        else
            std::memcpy(row, initial_.data() + size_t(first) * 4, bytes);
        if (watched) Report(first, count);
        any = true;
    }
    if (any) {
        texture_->MarkDirty(r.x0, r.y0, r.x1, r.y1);
        knownVersion_ = texture_->Version();
    }
}

}  // namespace Engine
