/*
 * Builds the data of one level from a design and writes it out as pictures and JSON. BuildLevel
 * first rasterises the design and derives the silhouette, then the path builders trace that raster
 * into outline loops, tufting rows, pixel holders and a cutting line. Points are in cloth units
 * and rounded as they will be written before lengths are measured, so durations agree with the
 * stored points. WriteLevel and the preview functions only read a finished Level.
 */
#include "Level.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>

#include <fmt/format.h>

#include "game/authoring/MainGameScene.h"

namespace ContentGen {

// Works in double so that the JSON shows 0.1235 and not the long tail of a float. The last step
// turns negative zero into zero: -0.00001 rounds to -0.0, which would otherwise be written with
// its sign.
double Round4(float v) {
    double r = std::round(double(v) * 10000.0) / 10000.0;
    return r == 0.0 ? 0.0 : r;
}

nlohmann::json Vec3Json(glm::vec3 v) { return nlohmann::json::array({Round4(v.x), Round4(v.y), Round4(v.z)}); }
nlohmann::json ColorJson(glm::vec4 c) {
    return nlohmann::json::array({Round4(c.r), Round4(c.g), Round4(c.b), Round4(c.a)});
}

// Binary mode keeps the line ends the same on each platform. The folder must already exist, since
// opening the stream does not create it.
void WriteJson(const nlohmann::json& j, const std::string& path) {
    std::ofstream out(path, std::ios::binary);
    if (!out) throw std::runtime_error(path + ": cannot be written");
    out << j.dump(1, '\t') << "\n";
}

namespace {

float Length(glm::vec2 d) { return std::sqrt(d.x * d.x + d.y * d.y); }

std::vector<glm::vec2> ToCloth(const Raster& r, const std::vector<glm::vec2>& texels) {
    std::vector<glm::vec2> out;
    out.reserve(texels.size());
    for (auto t : texels) out.push_back(r.Cloth(t.x, t.y));
    return out;
}

// Rounds a point the way it is written, so lengths and durations match the file.
glm::vec3 Snap(glm::vec3 p) { return {float(Round4(p.x)), float(Round4(p.y)), float(Round4(p.z))}; }

// The start is passed apart because a path's waypoints do not include it; the stretch from start
// to first waypoint counts too.
float PolylineLength(glm::vec3 start, const std::vector<glm::vec3>& pts) {
    float l = 0.f;
    glm::vec3 at = start;
    for (auto p : pts) {
        glm::vec3 d = p - at;
        l += std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        at = p;
    }
    return l;
}

// Rounds to whole milliseconds and never goes below 0.1 seconds, so a tiny path still takes time
// to play. Length 1 at speed 3 gives 0.333.
float DurationFor(float length, float speed) { return std::max(0.1f, float(std::round(length / speed * 1000.0) / 1000.0)); }

// ---- outline ----

std::vector<Path> BuildOutline(const Level& lv) {
    const Raster& r = lv.raster;
    // Traces where coverage crosses one half, the same threshold that BuildLevel uses for the
    // silhouette.
    auto loops = Contours(r.coverage, r.n, r.n, 0.5f);
    std::vector<std::vector<glm::vec2>> cloth;
    for (auto& l : loops) {
        auto c = ToCloth(r, l);
        // Loops shorter than 0.6 units round are dropped as specks, before the hole test, so a
        // pinprick gap does not fail the design.
        if (LoopLength(c) < 0.6f) continue;
        // The scissors cut one line round the rug, so a design may not leave holes in it.
        if (SignedArea(c) > 0.f)
            throw std::runtime_error(fmt::format("{}: the rug has a hole near ({:.1f}, {:.1f}); the scissors cannot cut it out",
                                                 lv.folder, c[0].x, c[0].y));
        cloth.push_back(Simplify(c, 0.01f));
    }
    // Outer edges first (largest first), then holes; each drawn from its topmost point.
    std::stable_sort(cloth.begin(), cloth.end(), [](const auto& a, const auto& b) {
        // Outer edges come out of the tracing with negative area and holes with positive. The sort
        // is stable, so equal loops keep their traced order and their names.
        float sa = SignedArea(a), sb = SignedArea(b);
        if ((sa < 0) != (sb < 0)) return sa < 0;
        return std::fabs(sa) > std::fabs(sb);
    });
    std::vector<Path> out;
    for (auto& loop : cloth) {
        // Heights within 1e-6 count as equal and the leftmost then wins, so a flat top edge always
        // starts at its left end wherever the tracing began.
        size_t top = 0;
        for (size_t i = 1; i < loop.size(); ++i)
            if (loop[i].y > loop[top].y + 1e-6f || (std::fabs(loop[i].y - loop[top].y) <= 1e-6f && loop[i].x < loop[top].x)) top = i;
        std::rotate(loop.begin(), loop.begin() + long(top), loop.end());
        auto pts = ResampleClosed(loop, Layout::kDrawSpacing, 12);
        Path p;
        p.name = fmt::format("Outline_{:02}", out.size());
        p.start = Snap({pts[0].x, pts[0].y, 0.f});
        for (size_t i = 1; i < pts.size(); ++i) p.waypoints.push_back(Snap({pts[i].x, pts[i].y, 0.f}));
        // Returning to the start closes the loop; the samples after the first only lead round to
        // the point before it.
        p.waypoints.push_back(p.start);
        p.duration = DurationFor(PolylineLength(p.start, p.waypoints), Layout::kDrawSpeed);
        out.push_back(std::move(p));
    }
    return out;
}

// ---- tufting rows ----

struct Span {
    // The gun follows the inset ends, which can cross when a piece is narrower than two insets;
    // Serpentine handles that case.
    float a, b;      // inset ends
    float ra, rb;    // raw ends, for linking rows
};

// A stack of rows that can be tufted in one go. ys and spans run in parallel, one entry per row,
// from bottom to top.
struct Cell {
    std::vector<float> ys;
    std::vector<Span> spans;
};

// Finds the pieces of one colour along a horizontal line through the raster. Pieces shorter than
// kMinSpan are left out, so no row is tufted there.
std::vector<Span> RowSpans(const Raster& r, int color, float y) {
    std::vector<Span> out;
    int row = int(std::floor((y + kRugHalf) / kRugSide * float(r.n)));
    // A y on the top edge of the rug would give row n, one past the last.
    row = std::clamp(row, 0, r.n - 1);
    float texel = kRugSide / float(r.n);
    int x = 0;
    while (x < r.n) {
        if (r.IndexAt(x, row) != color) { ++x; continue; }
        int x0 = x;
        while (x < r.n && r.IndexAt(x, row) == color) ++x;
        // x stands one past the run, so b is the right edge of its last texel. With 900 texels
        // over 9 units, texels 450 to 499 give 0 to 0.5.
        float a = -kRugHalf + texel * float(x0), b = -kRugHalf + texel * float(x);
        if (b - a < Layout::kMinSpan) continue;
        Span s{a + Layout::kSpanInset, b - Layout::kSpanInset, a, b};
        out.push_back(s);
    }
    return out;
}

// Cuts a colour's area into cells by sweeping rows upwards. A ring gives four: the bottom, the
// left side, the right side and the top, because the row pieces split after the bottom and join
// again at the top.
std::vector<Cell> Cells(const Raster& r, int color) {
    int y0 = r.n, y1 = -1;
    for (int y = 0; y < r.n; ++y)
        for (int x = 0; x < r.n; ++x)
            if (r.IndexAt(x, y) == color) { y0 = std::min(y0, y); y1 = std::max(y1, y); }
    std::vector<Cell> done;
    // The colour has no texel, so there is nothing to sweep.
    if (y1 < 0) return done;
    float texel = kRugSide / float(r.n);
    float lo = -kRugHalf + texel * float(y0), hi = -kRugHalf + texel * float(y1 + 1);
    // The 0.01 absorbs rounding: a height of 5.005 rows gives 5 and not 6. The spacing is then
    // adjusted so that the rows fill the height exactly.
    int rows = std::max(1, int(std::ceil((hi - lo) / Layout::kRowSpacing - 0.01f)));
    float spacing = (hi - lo) / float(rows);
    // Compares raw ends, because the insets could pull apart pieces that do touch. Sharing only an
    // end point is no overlap.
    auto overlaps = [](const Span& s, const Span& t) { return s.ra < t.rb && t.ra < s.rb; };
    // A cell runs on while one row piece leads to exactly one piece of the next row and
    // back; wherever the region splits or joins, its pieces start new cells.
    std::vector<Cell> open;
    for (int j = 0; j < rows; ++j) {
        // Each row runs through the middle of its band, so the first and last keep half a spacing
        // from the edge.
        float y = lo + spacing * (float(j) + 0.5f);
        auto spans = RowSpans(r, color, y);
        // succ counts the pieces of this row that each open cell touches, and pred the open cells
        // that each piece touches. from keeps just the last such cell, so it has meaning only
        // where pred is 1.
        std::vector<int> succ(open.size(), 0), pred(spans.size(), 0), from(spans.size(), -1);
        for (size_t i = 0; i < open.size(); ++i)
            for (size_t k = 0; k < spans.size(); ++k)
                if (overlaps(open[i].spans.back(), spans[k])) { ++succ[i]; ++pred[k]; from[k] = int(i); }
        std::vector<bool> carried(open.size(), false);
        std::vector<Cell> next;
        for (size_t k = 0; k < spans.size(); ++k) {
            // The pred test must come first: for a piece that touches nothing, from is -1 and
            // would index out of range.
            if (pred[k] == 1 && succ[size_t(from[k])] == 1) {
                Cell c = std::move(open[size_t(from[k])]);
                // The cell has been moved out of open, so it must be marked or the loop below
                // would store its emptied remains. succ being 1 means no other piece of this row
                // wants it.
                carried[size_t(from[k])] = true;
                c.ys.push_back(y);
                c.spans.push_back(spans[k]);
                next.push_back(std::move(c));
            } else {
                next.push_back(Cell{{y}, {spans[k]}});
            }
        }
        // Cells that did not continue are complete. A row without pieces closes all of them.
        for (size_t i = 0; i < open.size(); ++i)
            if (!carried[i]) done.push_back(std::move(open[i]));
        open = std::move(next);
    }
    for (auto& o : open) done.push_back(std::move(o));
    return done;
}

// The serpentine through a cell, from its bottom or top row, starting left or right.
std::vector<glm::vec2> Serpentine(const Cell& c, bool fromTop, bool startRight) {
    std::vector<glm::vec2> pts;
    size_t n = c.ys.size();
    for (size_t k = 0; k < n; ++k) {
        // k counts rows in the order of travel, row in the order of storage.
        size_t row = fromTop ? n - 1 - k : k;
        const Span& s = c.spans[row];
        float a = std::min(s.a, s.b), b = std::max(s.a, s.b);
        // The insets met or crossed, so the row shrinks to its middle point.
        if (s.a > s.b) a = b = (s.a + s.b) * 0.5f;
        // The direction flips on each row, so a row ends on the side where the next begins. Three
        // rows from the left visit a0, b0, b1, a1, a2, b2.
        bool right = (k % 2 == 0) ? !startRight : startRight;  // direction of travel
        float y = c.ys[row];
        if (right) { pts.push_back({a, y}); pts.push_back({b, y}); }
        else { pts.push_back({b, y}); pts.push_back({a, y}); }
    }
    // Subdivide long segments so waypoints stay evenly spread.
    std::vector<glm::vec2> out{pts[0]};
    for (size_t i = 1; i < pts.size(); ++i) {
        glm::vec2 a = pts[i - 1], b = pts[i];
        float len = Length(b - a);
        // Rows shrunk to a point enter and leave at the same place; skipping that step avoids
        // repeated waypoints.
        if (len < 1e-4f) continue;
        // Rounding up keeps each part at or below kTuftSegment: a length of 1 with segments of 0.4
        // is cut into 3 parts.
        int parts = std::max(1, int(std::ceil(len / Layout::kTuftSegment)));
        for (int k = 1; k <= parts; ++k) out.push_back(a + (b - a) * (float(k) / float(parts)));
    }
    // A single row shrunk to a point leaves only the start; a tiny step gives the path a waypoint
    // and some length.
    if (out.size() == 1) out.push_back(out[0] + glm::vec2(0.01f, 0.f));
    return out;
}

// Orders the cells greedily: from where the gun stands, the nearest entry among the cells left
// comes next. Colours are finished one after another in index order, and the gun keeps its place
// between them. Holder colours get no paths here.
std::vector<Path> BuildTufting(const Level& lv) {
    std::vector<Path> out;
    // The first search measures from the lower left corner of the rug.
    glm::vec2 gun{-kRugHalf, -kRugHalf};
    for (int c = 0; c < int(lv.colors.size()); ++c) {
        if (lv.holderColors[size_t(c)]) continue;
        auto cells = Cells(lv.raster, c);
        std::vector<bool> used(cells.size(), false);
        for (size_t count = 0; count < cells.size(); ++count) {
            // Nearest next cell and entry from where the gun is.
            float best = 1e9f;
            size_t bi = 0;
            bool bTop = false, bRight = false;
            for (size_t i = 0; i < cells.size(); ++i) {
                if (used[i]) continue;
                // The two bits of v give the four ways into a cell: bit 0 picks the top or bottom
                // row, bit 1 the right or left end.
                for (int v = 0; v < 4; ++v) {
                    bool top = v & 1, right = v & 2;
                    const Span& s = top ? cells[i].spans.back() : cells[i].spans.front();
                    glm::vec2 entry{right ? s.b : s.a, top ? cells[i].ys.back() : cells[i].ys.front()};
                    float d = Length(entry - gun);
                    // An entry must be clearly nearer to win, so near-equal distances go to the
                    // earlier one and rounding noise does not change the order.
                    if (d < best - 1e-6f) { best = d; bi = i; bTop = top; bRight = right; }
                }
            }
            used[bi] = true;
            auto pts = Serpentine(cells[bi], bTop, bRight);
            Path p;
            p.name = fmt::format("Tuft_c{}_{:02}", c, count);
            p.colorIndex = c;
            p.start = Snap({pts[0].x, pts[0].y, 0.f});
            for (size_t i = 1; i < pts.size(); ++i) p.waypoints.push_back(Snap({pts[i].x, pts[i].y, 0.f}));
            p.duration = DurationFor(PolylineLength(p.start, p.waypoints), Layout::kTuftSpeed);
            // The next search starts where this path ends, also when the next colour begins.
            gun = pts.back();
            out.push_back(std::move(p));
        }
    }
    return out;
}

// ---- pixel holders ----

std::vector<Holder> BuildHolders(const Level& lv) {
    std::vector<Holder> out;
    // Columns are rounded down to whole ones that fit, rows to the nearest number.
    const int cols = int(kRugSide / Layout::kHolderColumn), rows = int(std::lround(kRugSide / Layout::kHolderRow));
    // The centre of the first column, with the leftover width split between both sides. For a 9
    // unit rug and columns of 0.4 there are 22, 0.2 is left over, and the first centre is at -4.2.
    const float x0 = -kRugHalf + (kRugSide - cols * Layout::kHolderColumn) * 0.5f + Layout::kHolderColumn * 0.5f;
    const float z0 = -kRugHalf + (kRugSide - rows * Layout::kHolderRow) * 0.5f + Layout::kHolderRow * 0.5f;
    auto colX = [&](int k) { return float(Round4(x0 + Layout::kHolderColumn * float(k))); };
    auto rowZ = [&](int r) { return float(Round4(z0 + Layout::kHolderRow * float(r))); };
    for (int c = 0; c < int(lv.colors.size()); ++c) {
        if (!lv.holderColors[size_t(c)]) continue;
        // The area number of each grid place, -1 while it has none, stored row by row. It starts
        // afresh for each colour.
        std::vector<int> comp(size_t(cols) * rows, -1);
        // A grid pixel belongs to the area when the area fills a good part of its footprint.
        auto in = [&](int k, int r) {
            // Takes 15 samples spread over the footprint, 5 across by 3 up; 8 hits means more than
            // half of them.
            int hits = 0;
            for (int a = 0; a < 5; ++a)
                for (int b = 0; b < 3; ++b) {
                    glm::vec2 q{colX(k) + Layout::kHolderColumn * ((a + 0.5f) / 5.f - 0.5f),
                                rowZ(r) + Layout::kHolderRow * ((b + 0.5f) / 3.f - 0.5f)};
                    hits += lv.raster.IndexAtCloth(q) == c;
                }
            return hits >= 8;
        };
        int comps = 0;
        // Components in column order, each flood-filled over the grid.
        for (int k = 0; k < cols; ++k) {
            for (int r = 0; r < rows; ++r) {
                if (!in(k, r) || comp[size_t(r) * cols + k] >= 0) continue;
                std::vector<std::pair<int, int>> stack{{k, r}};
                // Places are marked when pushed, not when popped, so none lands on the stack
                // twice.
                comp[size_t(r) * cols + k] = comps;
                while (!stack.empty()) {
                    auto [a, b] = stack.back();
                    stack.pop_back();
                    // Only side neighbours connect; pixels that touch at a corner belong to
                    // different areas.
                    const int dk[4] = {1, -1, 0, 0}, dr[4] = {0, 0, 1, -1};
                    for (int d = 0; d < 4; ++d) {
                        int na = a + dk[d], nb = b + dr[d];
                        if (na < 0 || nb < 0 || na >= cols || nb >= rows) continue;
                        if (!in(na, nb) || comp[size_t(nb) * cols + na] >= 0) continue;
                        comp[size_t(nb) * cols + na] = comps;
                        stack.push_back({na, nb});
                    }
                }
                ++comps;
            }
        }
        for (int id = 0; id < comps; ++id) {
            // A holder takes one run per column, so its columns never skip a row: the n-th
            // runs of the columns of this area go to its n-th holder.
            std::vector<Holder> parts;
            // An area shaped like a C has one run in its left columns and two in the others; the
            // upper runs go to a second holder, which starts at the first column with two.
            for (int k = 0; k < cols; ++k) {
                int runIndex = 0;
                for (int r = 0; r < rows;) {
                    if (comp[size_t(r) * cols + k] != id) { ++r; continue; }
                    // runIndex rises by one at a time, so a single new holder is enough here.
                    if (int(parts.size()) <= runIndex) parts.push_back(Holder{});
                    while (r < rows && comp[size_t(r) * cols + k] == id) {
                        parts[size_t(runIndex)].pixels.push_back({colX(k), rowZ(r)});
                        ++r;
                    }
                    ++runIndex;
                }
            }
            for (auto& h : parts) {
                if (h.pixels.size() < 3) continue;  // too small to run the gun over
                h.colorIndex = c;
                // The number counts on across colours, unlike the tufting paths, which start again
                // at 00 for each colour.
                h.name = fmt::format("Holder_c{}_{:02}", c, out.size());
                out.push_back(std::move(h));
            }
        }
    }
    return out;
}

// ---- cut path ----

Path BuildCut(const Level& lv) {
    const Raster& r = lv.raster;
    float texel = kRugSide / float(r.n);
    auto dist = DistanceTo(lv.silhouette, r.n, r.n);
    std::vector<float> field(dist.size());
    // Positive wherever the rug is closer than kCutOffset, measured in texels. The zero line is
    // therefore the silhouette grown by that offset, which keeps the cut clear of the yarn.
    for (size_t i = 0; i < dist.size(); ++i) field[i] = Layout::kCutOffset / texel - dist[i];
    auto loops = Contours(field, r.n, r.n, 0.f);
    if (loops.empty()) throw std::runtime_error(lv.folder + ": the design has no silhouette");
    size_t outer = 0;
    int outers = 0;
    for (size_t i = 0; i < loops.size(); ++i) {
        // Negative area marks an outer edge. Because the shape was grown first, parts whose gap is
        // under twice the offset have merged and count as one piece. Holes in the grown shape are
        // not counted, and only the largest loop is cut.
        if (SignedArea(loops[i]) < 0) ++outers;
        if (std::fabs(SignedArea(loops[i])) > std::fabs(SignedArea(loops[outer]))) outer = i;
    }
    if (outers != 1)
        throw std::runtime_error(fmt::format("{}: the rug must be one piece (found {} separate parts)", lv.folder, outers));
    auto loop = Simplify(ToCloth(r, loops[outer]), 0.01f);
    size_t low = 0;
    // The cut begins at the lowest point, the leftmost when several are level, so the approach
    // from below reaches the line without crossing the rug.
    for (size_t i = 1; i < loop.size(); ++i)
        if (loop[i].y < loop[low].y - 1e-6f || (std::fabs(loop[i].y - loop[low].y) <= 1e-6f && loop[i].x < loop[low].x)) low = i;
    std::rotate(loop.begin(), loop.begin() + long(low), loop.end());
    auto pts = ResampleClosed(loop, Layout::kCutSpacing, 16);
    Path p;
    p.name = "Cutout_Paths";
    // The start lies kCutApproach below the line. It is no part of the loop, so here all sampled
    // points become waypoints and the first is repeated at the end to close it.
    p.start = Snap({pts[0].x, pts[0].y - Layout::kCutApproach, Kesto::MainGameLayout::kCutDepth});
    for (auto q : pts) p.waypoints.push_back(Snap({q.x, q.y, Kesto::MainGameLayout::kCutDepth}));
    p.waypoints.push_back(p.waypoints.front());
    p.duration = DurationFor(PolylineLength(p.start, p.waypoints), Layout::kCutSpeed);
    return p;
}

// ---- pictures ----

Image OutlinePicture(const Level& lv) {
    int n = lv.raster.n;
    std::vector<bool> outside(lv.silhouette.size());
    for (size_t i = 0; i < outside.size(); ++i) outside[i] = !lv.silhouette[i];
    auto dOut = DistanceTo(lv.silhouette, n, n);   // outside texels: distance to the rug
    auto dIn = DistanceTo(outside, n, n);          // inside texels: distance to the outside
    Image img(n, n);
    const float half = 3.0f;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            size_t i = size_t(y) * n + x;
            // The distance to the rug's edge from either side; the half texel moves from the
            // neighbour's centre to the border between the two.
            float s = lv.silhouette[i] ? dIn[i] - 0.5f : dOut[i] - 0.5f;
            // Solid up to 2.5 texels from the edge and gone at 3.5, which draws a line about 6
            // texels wide with soft sides.
            float a = std::clamp(half + 0.5f - s, 0.f, 1.f);
            if (a > 0.f) img.Set(x, y, {34, 30, 52, std::uint8_t(std::lround(a * 255.f))});
        }
    return img;
}

Image CutoutPicture(const Level& lv) {
    int n = lv.raster.n;
    Image img(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // White throughout, with the coverage as alpha, so partly covered edge texels stay
            // smooth.
            float c = lv.raster.coverage[size_t(y) * n + x];
            if (c > 0.f) img.Set(x, y, {255, 255, 255, std::uint8_t(std::lround(c * 255.f))});
        }
    return img;
}

// The target picture with a bound edge, as a finished rug looks.
Image PerfectPicture(const Level& lv) {
    int n = lv.raster.n;
    std::vector<bool> outside(lv.silhouette.size());
    for (size_t i = 0; i < outside.size(); ++i) outside[i] = !lv.silhouette[i];
    auto dIn = DistanceTo(outside, n, n);
    Image img = lv.raster.picture;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            size_t i = size_t(y) * n + x;
            if (!lv.silhouette[i]) continue;
            // The edge is fully dark up to 4.5 texels inside the silhouette and fades out by 5.5.
            // At full strength the colours drop to 65 percent; at a distance of 5, t is 0.5 and
            // they keep 82.5 percent.
            float t = std::clamp(5.5f - dIn[i], 0.f, 1.f);
            if (t <= 0.f) continue;
            glm::u8vec4 p = img.Get(x, y);
            float k = 1.f - 0.35f * t;
            img.Set(x, y, {std::uint8_t(p.r * k), std::uint8_t(p.g * k), std::uint8_t(p.b * k), p.a});
        }
    return img;
}

// The start becomes the object's position, and the waypoints are written in the same coordinates,
// not relative to it.
nlohmann::json PathObject(const Path& p, bool tufting, bool autoPlay) {
    nlohmann::json wp = nlohmann::json::array();
    for (auto w : p.waypoints) wp.push_back(Vec3Json(w));
    nlohmann::json comps = nlohmann::json::array();
    comps.push_back({{"type", "TweenPath"}, {"waypoints", wp}, {"duration", Round4(p.duration)},
                     {"ease", "Linear"}, {"pathType", "Linear"}, {"autoPlay", autoPlay}});
    if (tufting) comps.push_back({{"type", "TuftingPath"}, {"colorIndex", p.colorIndex}, {"isOneWay", false}});
    return {{"name", p.name}, {"position", Vec3Json(p.start)}, {"components", comps}};
}

// Names both the material file and the reference in the pixels, so the two must keep using this
// one function.
std::string YarnMaterialName(const Level& lv, int c) { return fmt::format("{}_Yarn{}", lv.folder, c); }

}  // namespace

Level BuildLevel(const Design& design, int index) {
    Level lv;
    lv.index = index;
    lv.folder = design.folder;
    lv.title = design.title;
    lv.skipPixelsHolders = design.skipPixelsHolders;
    for (auto& c : design.colors) {
        lv.colors.push_back(c.rgba);
        lv.holderColors.push_back(c.holders);
    }
    lv.raster = Rasterise(design, Layout::kTexture);
    lv.silhouette.resize(lv.raster.coverage.size());
    // Must be filled before the builders below, since BuildCut measures its distances from it.
    for (size_t i = 0; i < lv.silhouette.size(); ++i) lv.silhouette[i] = lv.raster.coverage[i] >= 0.5f;
    // Looks at the finished raster, so a colour that is listed but wholly covered by later shapes
    // is refused too.
    for (int c = 0; c < int(lv.colors.size()); ++c) {
        bool used = std::find(lv.raster.index.begin(), lv.raster.index.end(), c) != lv.raster.index.end();
        if (!used) throw std::runtime_error(fmt::format("{}: colour {} is never drawn", design.file, c));
    }
    lv.outline = BuildOutline(lv);
    lv.tufting = BuildTufting(lv);
    lv.holders = BuildHolders(lv);
    lv.cut = BuildCut(lv);
    return lv;
}

void WriteLevel(const Level& lv, const std::string& contentRoot) {
    namespace fs = std::filesystem;
    fs::path dir = fs::path(contentRoot) / "Levels" / lv.folder;
    // The picture and JSON writers are given full paths into this folder, so it has to exist
    // first.
    fs::create_directories(dir);
    // Texture references are relative to the content root, not to the output path on this machine.
    std::string rel = "Levels/" + lv.folder + "/";
    lv.raster.picture.WritePng((dir / "target.png").string());
    OutlinePicture(lv).WritePng((dir / "outline.png").string());
    CutoutPicture(lv).WritePng((dir / "cutout.png").string());
    PerfectPicture(lv).WritePng((dir / "perfect_cutout.png").string());

    WriteJson({{"shader", "rug"}, {"transparent", true}, {"colors", {{"_BaseColor", ColorJson({1, 1, 1, 1})}}},
               {"textures", {{"_BaseMap", rel + "target.png"}}}},
              (dir / (lv.folder + "_Rug.mat.json")).string());
    // Holder colours get a material as well, because their pixels refer to it by name.
    for (int c = 0; c < int(lv.colors.size()); ++c)
        WriteJson({{"shader", "yarn"}, {"colors", {{"_BaseColor", ColorJson(lv.colors[size_t(c)])}}}},
                  (dir / (YarnMaterialName(lv, c) + ".mat.json")).string());

    auto root = [](const std::string& name) {
        return nlohmann::json{{"name", name}, {"position", Vec3Json({0, 0, 0})}, {"children", nlohmann::json::array()}};
    };
    nlohmann::json draw = root("Draw_Paths");
    for (auto& p : lv.outline) draw["children"].push_back(PathObject(p, false, false));
    WriteJson(draw, (dir / "Draw_Paths.json").string());

    nlohmann::json tuft = root("Tuft_Paths");
    for (auto& p : lv.tufting) tuft["children"].push_back(PathObject(p, true, false));
    WriteJson(tuft, (dir / "Tuft_Paths.json").string());

    // The holders stand in the cloth's turn, so their pixels lie at local (x, 0, z).
    nlohmann::json holders = root("Tuft_PixelHolders");
    // In this turned frame the second coordinate of a pixel goes into z, while y stays 0.
    holders["euler"] = Vec3Json({-90, 0, 0});
    for (auto& h : lv.holders) {
        nlohmann::json pixels = nlohmann::json::array();
        for (size_t i = 0; i < h.pixels.size(); ++i)
            pixels.push_back({{"name", fmt::format("Pixel_{:03}", i)}, {"tag", "YarnPixel"},
                              {"position", Vec3Json({h.pixels[i].x, 0.f, h.pixels[i].y})},
                              {"components", nlohmann::json::array({{{"type", "YarnPixel"},
                                                                     {"material", YarnMaterialName(lv, h.colorIndex)}}})}});
        holders["children"].push_back({{"name", h.name},
                                       {"components", nlohmann::json::array({{{"type", "PixelsHolder"},
                                                                              {"colorIndex", h.colorIndex}}})},
                                       {"children", pixels}});
    }
    WriteJson(holders, (dir / "Tuft_PixelHolders.json").string());

    // There is one cutting line, so it is written as the top object itself and not as a child of
    // an empty root.
    nlohmann::json cut = PathObject(lv.cut, false, false);
    WriteJson(cut, (dir / "Cutout_Paths.json").string());
}

// ---- contact sheet ----

namespace {
// Takes two samples per pixel along the longer axis, so a line has no gaps. Neighbouring samples
// may hit the same pixel, which then blends more than once and looks stronger when alpha is below
// 1.
void Line(Image& img, glm::vec2 a, glm::vec2 b, glm::vec4 c, float alpha = 1.f) {
    float len = std::max(std::fabs(b.x - a.x), std::fabs(b.y - a.y));
    int steps = std::max(1, int(std::ceil(len * 2.f)));
    for (int i = 0; i <= steps; ++i) {
        glm::vec2 p = a + (b - a) * (float(i) / float(steps));
        img.Blend(int(std::floor(p.x)), int(std::floor(p.y)), c, alpha);
    }
}
}  // namespace

namespace {
// Bit flags to be combined with |; kAll is the sum of the four.
enum Overlay : unsigned { kTufting = 1, kHolders = 2, kOutline = 4, kCut = 8, kAll = 15 };

// One tile: a picture of the rug square over a cloth check, with the chosen paths on top.
void DrawTile(Image& sheet, const Level& lv, const Image& picture, unsigned overlays, int ox, int oy, int tile) {
    // Cloth square of 9 units mapped onto the tile with a margin.
    const float margin = 10.f, scale = (tile - 2 * margin) / kRugSide;
    auto toTile = [&](glm::vec2 c) { return glm::vec2(ox + margin + (c.x + kRugHalf) * scale, oy + margin + (c.y + kRugHalf) * scale); };
    for (int y = 0; y < tile - 2 * int(margin); ++y)
        for (int x = 0; x < tile - 2 * int(margin); ++x) {
            bool check = ((x / 10) + (y / 10)) % 2 == 0;
            sheet.Set(ox + int(margin) + x, oy + int(margin) + y, check ? glm::u8vec4{214, 208, 196, 255} : glm::u8vec4{226, 221, 211, 255});
            // Goes from the pixel's centre back to cloth units, the reverse of toTile, to look up
            // the picture texel shown there.
            glm::vec2 cloth{-kRugHalf + (x + 0.5f) / scale, -kRugHalf + (y + 0.5f) / scale};
            glm::vec2 t = lv.raster.Texel(cloth);
            int tx = std::clamp(int(std::lround(t.x)), 0, picture.w - 1), ty = std::clamp(int(std::lround(t.y)), 0, picture.h - 1);
            glm::u8vec4 p = picture.Get(tx, ty);
            sheet.Blend(ox + int(margin) + x, oy + int(margin) + y, glm::vec4(p) / 255.f, 1.f);
        }
    if (overlays & kTufting)
        for (auto& p : lv.tufting) {
            glm::vec4 c = lv.colors[size_t(p.colorIndex)] * 0.55f;
            // The darkening above scaled alpha as well, so it is set back to opaque.
            c.a = 1.f;
            glm::vec3 at = p.start;
            for (auto w : p.waypoints) { Line(sheet, toTile(at), toTile(w), c, 0.8f); at = w; }
        }
    if (overlays & kHolders)
        for (auto& h : lv.holders)
            for (auto q : h.pixels) {
                glm::vec2 t = toTile(q);
                // A dark dot beside a light one shows up on any yarn colour.
                sheet.Blend(int(t.x), int(t.y), {0.1f, 0.1f, 0.1f, 1.f}, 0.9f);
                sheet.Blend(int(t.x) + 1, int(t.y), {1, 1, 1, 1.f}, 0.9f);
            }
    if (overlays & kOutline)
        for (auto& p : lv.outline) {
            glm::vec3 at = p.start;
            for (auto w : p.waypoints) { Line(sheet, toTile(at), toTile(w), {0.12f, 0.1f, 0.3f, 1.f}); at = w; }
        }
    if (overlays & kCut) {
        glm::vec3 at = lv.cut.start;
        for (auto w : lv.cut.waypoints) { Line(sheet, toTile(at), toTile(w), {0.85f, 0.1f, 0.1f, 1.f}); at = w; }
    }
}
}  // namespace

void WriteContactSheet(const std::vector<Level>& levels, const std::string& path) {
    const int tile = 320, perRow = 4;
    // Rounds up, so nine levels take three rows.
    int rows = int((levels.size() + perRow - 1) / perRow);
    Image sheet(tile * perRow, tile * rows, {238, 234, 226, 255});
    for (size_t li = 0; li < levels.size(); ++li) {
        // Image rows count from the bottom, so the row number is flipped to put the first level at
        // the top left. With three rows, level 0 has oy = 640.
        int ox = int(li % perRow) * tile, oy = (rows - 1 - int(li / perRow)) * tile;
        DrawTile(sheet, levels[li], levels[li].raster.picture, kAll, ox, oy, tile);
    }
    sheet.WritePng(path);
}

// Four tiles from left to right: the plain target, the outline picture with its path, the target
// with tufting rows and holder pixels, and the finished rug with the cutting line.
void WriteLevelPreview(const Level& lv, const std::string& path) {
    const int tile = 320;
    Image sheet(tile * 4, tile, {238, 234, 226, 255});
    DrawTile(sheet, lv, lv.raster.picture, 0, 0, 0, tile);
    DrawTile(sheet, lv, OutlinePicture(lv), kOutline, tile, 0, tile);
    DrawTile(sheet, lv, lv.raster.picture, kTufting | kHolders, 2 * tile, 0, tile);
    DrawTile(sheet, lv, PerfectPicture(lv), kCut, 3 * tile, 0, tile);
    sheet.WritePng(path);
}

}  // namespace ContentGen
