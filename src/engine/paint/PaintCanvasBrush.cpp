// The paint canvas's brushes: discs and lines, row by row, through the lane kernels.
#include "engine/paint/PaintCanvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <glm/common.hpp>

#include "engine/paint/PaintLanes.h"

namespace Engine {

using namespace PaintLanes;

namespace {

// Narrows [lo, hi] to the x where a * x <= c; false when no x qualifies.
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

template <int N, bool Masked>
KESTO_INLINE int PaintCanvas::PaintDiscSpan(std::uint8_t* p, int x0, int x1, int rowEnd, const DiscRow& row,
                                            const Falloff& f, const PaintInk& ink) {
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
        const std::uint32_t after = ink.Coat(before, a);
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
int PaintCanvas::PaintRow(int y, int xs, int xe, const PaintInk& ink, Strength&& strength) {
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
    const PaintInk ink = PaintInk::Of(glm::clamp(brush.color, 0.f, 1.f) * 255.f);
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
KESTO_INLINE int PaintCanvas::PaintDiscRows(glm::vec2 center, float r, float inner, float base, const PaintInk& ink,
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
    int changed = 0;
    DirtyRect touched;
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
            touched.Include(xs, y, xe + 1, y + 1);
        }
    }
    if (changed) Finish(touched.x0, touched.y0, touched.x1, touched.y1);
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

int PaintCanvas::PaintDiscNarrow(glm::vec2 center, float r, float inner, float base, const PaintInk& ink,
                                 const Falloff& falloff) {
    if (!maskWeight_.empty()) return PaintDiscRows<4, true>(center, r, inner, base, ink, falloff);
    return PaintDiscRows<4, false>(center, r, inner, base, ink, falloff);
}

#if defined(__x86_64__) || defined(__i386__)
__attribute__((target("avx2"))) int PaintCanvas::PaintDiscWide(glm::vec2 center, float r, float inner, float base,
                                                              const PaintInk& ink, const Falloff& falloff) {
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
    const PaintInk ink = PaintInk::Of(glm::clamp(brush.color, 0.f, 1.f) * 255.f);
    const float base = std::clamp(brush.opacity, 0.f, 1.f) * std::clamp(brush.color.a, 0.f, 1.f);
    if (base <= 0.f) return 0;
    const Falloff falloff = FalloffFor(r, r * std::clamp(brush.hardness, 0.f, 1.f));
    const glm::vec2 dir = d / len, nrm{-dir.y, dir.x};
    int y0 = std::max(0, int(std::floor(std::min(from.y, to.y) - r)));
    int y1 = std::min(h - 1, int(std::ceil(std::max(from.y, to.y) + r)));
    int changed = 0;
    DirtyRect touched;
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
            touched.Include(xs, y, xe + 1, y + 1);
        }
    }
    if (changed) Finish(touched.x0, touched.y0, touched.x1, touched.y1);
    return changed;
}

}  // namespace Engine
