/*
 * Samples a design into an n x n grid of colour indices, coverage and an anti-aliased picture, and
 * provides the grid and outline tools to work on such data. DistanceTo turns a mask into a field
 * of floats, Contours turns a field into closed loops, and Simplify and ResampleClosed thin or
 * respace a loop. Loop coordinates put whole numbers at texel centres, as Raster::Cloth does, so a
 * contour point converts to a cloth position directly. Grids are stored row by row, index y *
 * width + x, and only WritePng turns the rows over.
 */
#include "Raster.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace ContentGen {

Image::Image(int width, int height, glm::u8vec4 fill) : w(width), h(height), px(size_t(width) * height * 4) {
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = fill.r;
        px[i + 1] = fill.g;
        px[i + 2] = fill.b;
        px[i + 3] = fill.a;
    }
}

// Does no range check, unlike Set and Blend, so the caller must keep x and y inside the picture.
glm::u8vec4 Image::Get(int x, int y) const {
    size_t i = (size_t(y) * w + x) * 4;
    return {px[i], px[i + 1], px[i + 2], px[i + 3]};
}

void Image::Set(int x, int y, glm::u8vec4 c) {
    if (x < 0 || y < 0 || x >= w || y >= h) return;
    size_t i = (size_t(y) * w + x) * 4;
    px[i] = c.r;
    px[i + 1] = c.g;
    px[i + 2] = c.b;
    px[i + 3] = c.a;
}

// Draws c "over" the stored texel, where colours are not premultiplied by alpha. Opaque white at a
// = 0.5 on an empty texel gives oa = 0.5 and v = 0.5 / 0.5 = 1, so the texel stays pure white with
// alpha 128.
void Image::Blend(int x, int y, glm::vec4 c, float a) {
    if (x < 0 || y < 0 || x >= w || y >= h || a <= 0.f) return;
    a = std::min(a, 1.f) * c.a;
    size_t i = (size_t(y) * w + x) * 4;
    float da = px[i + 3] / 255.f;
    float oa = a + da * (1.f - a);
    for (int k = 0; k < 3; ++k) {
        float dc = px[i + k] / 255.f;
        // Dividing by oa takes the alpha back out of the mix; the test covers a fully transparent
        // c on an empty texel, where oa is 0.
        float v = oa > 0.f ? (c[k] * a + dc * da * (1.f - a)) / oa : 0.f;
        px[i + k] = std::uint8_t(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
    }
    px[i + 3] = std::uint8_t(std::lround(std::clamp(oa, 0.f, 1.f) * 255.f));
}

void Image::WritePng(const std::string& path) const {
    std::vector<std::uint8_t> flipped(px.size());
    size_t row = size_t(w) * 4;
    for (int y = 0; y < h; ++y)
        std::copy_n(px.begin() + size_t(h - 1 - y) * row, row, flipped.begin() + size_t(y) * row);
    // The writer returns 0 on failure; the last argument is the byte length of one row.
    if (!stbi_write_png(path.c_str(), w, h, 4, flipped.data(), int(row)))
        throw std::runtime_error(path + ": cannot be written");
}

// The half step puts the result at the texel's centre: with n = 9, texel 0 lies at -4.5 + 0.5 = -4
// and texel 8 at 4. Texel is the exact inverse and may return fractions.
glm::vec2 Raster::Cloth(float x, float y) const {
    return {-kRugHalf + kRugSide * (x + 0.5f) / float(n), -kRugHalf + kRugSide * (y + 0.5f) / float(n)};
}

glm::vec2 Raster::Texel(glm::vec2 c) const {
    return {(c.x + kRugHalf) / kRugSide * float(n) - 0.5f, (c.y + kRugHalf) / kRugSide * float(n) - 0.5f};
}

int Raster::IndexAtCloth(glm::vec2 p) const {
    // Texel x covers the range from x up to x + 1 here, so no half is subtracted. floor matters: a
    // plain cast would turn -0.3 into 0 and take points just outside the square as inside.
    int x = int(std::floor((p.x + kRugHalf) / kRugSide * float(n)));
    int y = int(std::floor((p.y + kRugHalf) / kRugSide * float(n)));
    if (x < 0 || y < 0 || x >= n || y >= n) return -1;
    return IndexAt(x, y);
}

Raster Rasterise(const Design& design, int n) {
    Raster r;
    r.n = n;
    r.index.assign(size_t(n) * n, -1);
    r.coverage.assign(size_t(n) * n, 0.f);
    r.picture = Image(n, n);
    // The whole index grid must be filled before the next loop, which looks at neighbours to the
    // right and above as well.
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) r.index[size_t(y) * n + x] = design.ColorAt(r.Cloth(float(x), float(y)));
    // The picture's alpha is the coverage, not the colour's own alpha. Texels with no coverage
    // keep the transparent fill.
    auto put = [&](int x, int y, glm::vec4 c, float coverage) {
        r.coverage[size_t(y) * n + x] = coverage;
        if (coverage > 0.f)
            r.picture.Set(x, y, {std::uint8_t(std::lround(c.r * 255.f)), std::uint8_t(std::lround(c.g * 255.f)),
                                 std::uint8_t(std::lround(c.b * 255.f)), std::uint8_t(std::lround(coverage * 255.f))});
    };
    constexpr int kSub = 4;
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            int centre = r.IndexAt(x, y);
            // Texels whose neighbours all show the same colour are flat; only edges are sampled.
            bool flat = true;
            for (int dy = -1; dy <= 1 && flat; ++dy)
                for (int dx = -1; dx <= 1 && flat; ++dx) {
                    int nx = x + dx, ny = y + dy;
                    // Neighbours beyond the grid are skipped, so a border texel can still count as
                    // flat.
                    if (nx >= 0 && ny >= 0 && nx < n && ny < n && r.IndexAt(nx, ny) != centre) flat = false;
                }
            if (flat) {
                // A flat texel outside the rug needs no write, since coverage and picture already
                // start at zero.
                if (centre >= 0) put(x, y, design.colors[size_t(centre)].rgba, 1.f);
                continue;
            }
            glm::vec4 sum(0.f);
            int inside = 0;
            for (int sy = 0; sy < kSub; ++sy) {
                for (int sx = 0; sx < kSub; ++sx) {
                    // The four samples per axis sit at -0.375, -0.125, 0.125 and 0.375 from the
                    // texel centre.
                    glm::vec2 p = r.Cloth(x - 0.5f + (sx + 0.5f) / kSub, y - 0.5f + (sy + 0.5f) / kSub);
                    int c = design.ColorAt(p);
                    if (c < 0) continue;
                    ++inside;
                    sum += design.colors[size_t(c)].rgba;
                }
            }
            // The colour is averaged over the inside samples only, so the rim does not darken
            // towards the empty side. With 12 of 16 samples inside, coverage is 0.75 and alpha
            // 191.
            put(x, y, inside > 0 ? sum / float(inside) : glm::vec4(0.f), float(inside) / float(kSub * kSub));
        }
    }
    return r;
}

namespace {
// Squared distance transform of one line (lower envelope of parabolas).
void Dt1(const std::vector<float>& f, std::vector<float>& d, int n) {
    // v holds the positions of the parabolas on the envelope, and parabola v[k] is the lowest from
    // z[k] to z[k + 1]. n must be at least 1.
    std::vector<int> v(static_cast<size_t>(n));
    std::vector<float> z(size_t(n) + 1);
    int k = 0;
    v[0] = 0;
    z[0] = -1e20f;
    z[1] = 1e20f;
    for (int q = 1; q < n; ++q) {
        float s;
        while (true) {
            // s is where the parabola at q crosses the last one kept. For zeros at 0 and 4 it is
            // 16 / 8 = 2, halfway. If s falls at or before the start of the last one's range, that
            // one is hidden everywhere and is dropped.
            s = ((f[q] + float(q) * q) - (f[v[k]] + float(v[k]) * v[k])) / (2.f * q - 2.f * v[k]);
            if (s <= z[k] && k > 0) --k; else break;
        }
        if (s <= z[k]) { v[0] = q; z[0] = -1e20f; z[1] = 1e20f; k = 0; continue; }
        ++k;
        v[k] = q;
        z[k] = s;
        z[k + 1] = 1e20f;
    }
    // q only grows, so k only moves forward and the whole pass stays linear in n.
    k = 0;
    for (int q = 0; q < n; ++q) {
        while (z[k + 1] < q) ++k;
        float dq = float(q - v[k]);
        d[q] = dq * dq + f[v[k]];
    }
}
}  // namespace

// Works on squared distances, columns first and then rows, and takes the root only at the end.
// From a single inside texel at (0, 0), the column pass leaves 16 at (0, 4), and the row pass adds
// 9 at (3, 4), giving the root of 25, which is 5.
std::vector<float> DistanceTo(const std::vector<bool>& inside, int w, int h) {
    // Finite on purpose: real infinities would subtract to NaN in Dt1. A mask with nothing inside
    // yields about 1e6 everywhere instead of an error.
    const float inf = 1e12f;
    std::vector<float> g(size_t(w) * h);
    for (size_t i = 0; i < g.size(); ++i) g[i] = inside[i] ? 0.f : inf;
    std::vector<float> f(size_t(std::max(w, h))), d(size_t(std::max(w, h)));
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y) f[y] = g[size_t(y) * w + x];
        Dt1(f, d, h);
        for (int y = 0; y < h; ++y) g[size_t(y) * w + x] = d[y];
    }
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) f[x] = g[size_t(y) * w + x];
        Dt1(f, d, w);
        for (int x = 0; x < w; ++x) g[size_t(y) * w + x] = std::sqrt(d[x]);
    }
    return g;
}

std::vector<std::vector<glm::vec2>> Contours(const std::vector<float>& field, int w, int h, float level) {
    // Padded so every line closes; edge ids: horizontal (x,y)->(x+1,y) and vertical (x,y)->(x,y+1).
    auto value = [&](int x, int y) {
        // Everything beyond the grid counts as below the level, so a shape touching the border
        // gets its line just outside it.
        if (x < 0 || y < 0 || x >= w || y >= h) return -1.f;
        return field[size_t(y) * w + x] - level;
    };
    // The shift by one keeps ids non-negative for the padding at -1, and the lowest bit tells
    // vertical from horizontal edges.
    auto edgeId = [&](int x, int y, bool vertical) { return (long long)((y + 1) * (w + 2) + (x + 1)) * 2 + (vertical ? 1 : 0); };
    auto edgePoint = [&](int x, int y, bool vertical) {
        float a = value(x, y), b = vertical ? value(x, y + 1) : value(x + 1, y);
        // Only edges with one end above zero and the other not are asked for, so a - b is never 0.
        // Ends of 1 and -3 cross at t = 0.25.
        float t = std::clamp(a / (a - b), 0.f, 1.f);
        return vertical ? glm::vec2(float(x), y + t) : glm::vec2(x + t, float(y));
    };
    std::map<long long, long long> next;  // segment from edge -> edge, inside on the right
    std::map<long long, glm::vec2> points;
    auto add = [&](int ax, int ay, bool av, int bx, int by, bool bv) {
        long long a = edgeId(ax, ay, av), b = edgeId(bx, by, bv);
        next[a] = b;
        points[a] = edgePoint(ax, ay, av);
        points[b] = edgePoint(bx, by, bv);
    };
    for (int y = -1; y < h; ++y) {
        for (int x = -1; x < w; ++x) {
            // corners: 0 (x,y) 1 (x+1,y) 2 (x+1,y+1) 3 (x,y+1)
            bool c0 = value(x, y) > 0, c1 = value(x + 1, y) > 0, c2 = value(x + 1, y + 1) > 0, c3 = value(x, y + 1) > 0;
            // One bit per inside corner; a value exactly at the level counts as outside. Corners 0
            // and 1 inside give code 3, a single segment from left to right.
            int code = (c0 ? 1 : 0) | (c1 ? 2 : 0) | (c2 ? 4 : 0) | (c3 ? 8 : 0);
            // edges: B bottom (x,y,h) R right (x+1,y,v) T top (x,y+1,h) L left (x,y,v)
#define B x, y, false
#define R x + 1, y, true
#define T x, y + 1, false
#define L x, y, true
            switch (code) {
                case 0: case 15: break;
                case 1: add(L, B); break;
                case 2: add(B, R); break;
                case 3: add(L, R); break;
                case 4: add(R, T); break;
                case 5: {
                    // Two opposite corners are inside, which fits two layouts. The mean decides:
                    // 3, -1, 3, -1 averages 1, so the inside corners join and the outside ones are
                    // cut off.
                    float centre = (value(x, y) + value(x + 1, y) + value(x + 1, y + 1) + value(x, y + 1)) * 0.25f;
                    if (centre > 0) { add(L, T); add(R, B); } else { add(L, B); add(R, T); }
                    break;
                }
                case 6: add(B, T); break;
                case 7: add(L, T); break;
                case 8: add(T, L); break;
                case 9: add(T, B); break;
                case 10: {
                    float centre = (value(x, y) + value(x + 1, y) + value(x + 1, y + 1) + value(x, y + 1)) * 0.25f;
                    if (centre > 0) { add(B, L); add(T, R); } else { add(B, R); add(T, L); }
                    break;
                }
                case 11: add(T, R); break;
                case 12: add(R, L); break;
                case 13: add(R, B); break;
                case 14: add(B, L); break;
            }
#undef B
#undef R
#undef T
#undef L
        }
    }
    std::vector<std::vector<glm::vec2>> loops;
    // Follows the segments from edge to edge, erasing each as it is used, so no segment ends up in
    // two loops.
    while (!next.empty()) {
        long long start = next.begin()->first;
        std::vector<glm::vec2> loop;
        long long e = start;
        while (true) {
            auto it = next.find(e);
            if (it == next.end()) break;
            loop.push_back(points[e]);
            long long n = it->second;
            next.erase(it);
            e = n;
            if (e == start) break;
        }
        if (loop.size() >= 3) loops.push_back(std::move(loop));
    }
    return loops;
}

// Positive for counter-clockwise loops with y upwards. Contours keeps the inside on the right, so
// its outer lines come out negative and its holes positive.
float SignedArea(const std::vector<glm::vec2>& loop) {
    float a = 0.f;
    for (size_t i = 0, j = loop.size() - 1; i < loop.size(); j = i++) a += loop[j].x * loop[i].y - loop[i].x * loop[j].y;
    return a * 0.5f;
}

namespace {
// Marks in keep the points between a and b that must stay; the caller has already marked both
// ends.
void DouglasPeucker(const std::vector<glm::vec2>& pts, size_t a, size_t b, float tol, std::vector<bool>& keep) {
    if (b <= a + 1) return;
    glm::vec2 d = pts[b] - pts[a];
    float len = std::sqrt(d.x * d.x + d.y * d.y);
    float best = -1.f;
    size_t at = a;
    for (size_t i = a + 1; i < b; ++i) {
        glm::vec2 p = pts[i] - pts[a];
        // When both ends coincide there is no line to measure from, so the distance to that point
        // is used.
        float dist = len > 1e-9f ? std::fabs(d.x * p.y - d.y * p.x) / len : std::sqrt(p.x * p.x + p.y * p.y);
        if (dist > best) { best = dist; at = i; }
    }
    if (best > tol) {
        keep[at] = true;
        DouglasPeucker(pts, a, at, tol, keep);
        DouglasPeucker(pts, at, b, tol, keep);
    }
}
}  // namespace

// A loop thinner than the tolerance can shrink to its two split points, so callers that need an
// area should check the size.
std::vector<glm::vec2> Simplify(const std::vector<glm::vec2>& loop, float tolerance) {
    if (loop.size() < 4) return loop;
    // Split the loop at its first point and the point farthest from it.
    size_t far = 0;
    float best = -1.f;
    for (size_t i = 0; i < loop.size(); ++i) {
        glm::vec2 d = loop[i] - loop[0];
        float dd = d.x * d.x + d.y * d.y;
        if (dd > best) { best = dd; far = i; }
    }
    std::vector<glm::vec2> pts(loop);
    // The repeated first point lets the second half run back to the start; the output loop leaves
    // it out again.
    pts.push_back(loop[0]);
    std::vector<bool> keep(pts.size(), false);
    keep[0] = keep[far] = keep[pts.size() - 1] = true;
    DouglasPeucker(pts, 0, far, tolerance, keep);
    DouglasPeucker(pts, far, pts.size() - 1, tolerance, keep);
    std::vector<glm::vec2> out;
    for (size_t i = 0; i + 1 < pts.size(); ++i)
        if (keep[i]) out.push_back(pts[i]);
    return out;
}

float LoopLength(const std::vector<glm::vec2>& loop) {
    float l = 0.f;
    for (size_t i = 0; i < loop.size(); ++i) {
        glm::vec2 d = loop[(i + 1) % loop.size()] - loop[i];
        l += std::sqrt(d.x * d.x + d.y * d.y);
    }
    return l;
}

// Rounds the count first and then stretches the step to fit: length 100 at spacing 7 gives 14
// points 7.14 apart. The loop must not be empty and spacing must not be 0.
std::vector<glm::vec2> ResampleClosed(const std::vector<glm::vec2>& loop, float spacing, int minCount) {
    float total = LoopLength(loop);
    int count = std::max(minCount, int(std::lround(total / spacing)));
    float step = total / float(count);
    std::vector<glm::vec2> out;
    out.push_back(loop[0]);
    float travelled = 0.f, nextAt = step;
    for (size_t i = 0; i < loop.size() && int(out.size()) < count; ++i) {
        glm::vec2 a = loop[i], b = loop[(i + 1) % loop.size()];
        glm::vec2 d = b - a;
        float len = std::sqrt(d.x * d.x + d.y * d.y);
        // One long segment can receive several points, and the count limit stops before the first
        // point would be repeated.
        while (len > 0.f && nextAt <= travelled + len && int(out.size()) < count) {
            out.push_back(a + d * ((nextAt - travelled) / len));
            nextAt += step;
        }
        travelled += len;
    }
    return out;
}

}  // namespace ContentGen
