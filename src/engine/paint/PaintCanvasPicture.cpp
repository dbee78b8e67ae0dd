// The paint canvas's pictures: a texture drawn in, sampled bilinearly, through the same coat.
#include "engine/paint/PaintCanvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <glm/common.hpp>

#include "engine/paint/PaintLanes.h"

namespace Engine {

using namespace PaintLanes;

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
    const int w = Width();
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
    int changed = 0;
    DirtyRect touched;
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
                const std::uint32_t after = PaintInk::Of(glm::clamp(c, 0.f, 255.f)).Coat(before, a);
                std::memcpy(p, &after, 4);
                n += after != before;
            }
        if (watched && n) Report(row + std::uint32_t(rx0), std::uint32_t(rx1 - rx0 + 1));
        if (n) {
            changed += n;
            touched.Include(rx0, y, rx1 + 1, y + 1);
        }
    }
    if (changed) Finish(touched.x0, touched.y0, touched.x1, touched.y1);
    return changed;
}

}  // namespace Engine
