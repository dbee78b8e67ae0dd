// A level's tufting rows: each colour's region in cells, a serpentine through each.
#include <algorithm>
#include <cmath>
#include <vector>

#include <fmt/format.h>

#include "LevelParts.h"

namespace ContentGen {

namespace {

// Fills each colour that has no holders with back-and-forth gun paths. Cells slices a colour's
// area into rows, RowSpans finds the pieces of each row, and pieces that follow one another
// without a split or join are chained into a cell. BuildTufting then visits the cells greedily,
// nearest entry first, and Serpentine turns each into one path. The gun position carries over from
// cell to cell and from colour to colour, so the order of the paths matters.
struct Span {
    float a, b;      // inset ends
    float ra, rb;    // raw ends, for linking rows
};

// One chain of row pieces: ys and spans run in parallel, lowest row first, and hold at least one
// entry, which Serpentine and the entry search rely on.
struct Cell {
    std::vector<float> ys;
    std::vector<Span> spans;
};

std::vector<Span> RowSpans(const Raster& r, int color, float y) {
    std::vector<Span> out;
    int row = int(std::floor((y + kRugHalf) / kRugSide * float(r.n)));
    row = std::clamp(row, 0, r.n - 1);
    float texel = kRugSide / float(r.n);
    int x = 0;
    while (x < r.n) {
        if (r.IndexAt(x, row) != color) { ++x; continue; }
        int x0 = x;
        while (x < r.n && r.IndexAt(x, row) == color) ++x;
        float a = -kRugHalf + texel * float(x0), b = -kRugHalf + texel * float(x);
        // Pieces too narrow for the gun are dropped, which also ends the cell that led to them
        // unless another piece continues it.
        if (b - a < Layout::kMinSpan) continue;
        // On a piece narrower than two insets the ends cross, leaving a greater than b; Serpentine
        // handles that case.
        Span s{a + Layout::kSpanInset, b - Layout::kSpanInset, a, b};
        out.push_back(s);
    }
    return out;
}

std::vector<Cell> Cells(const Raster& r, int color) {
    int y0 = r.n, y1 = -1;
    for (int y = 0; y < r.n; ++y)
        for (int x = 0; x < r.n; ++x)
            if (r.IndexAt(x, y) == color) { y0 = std::min(y0, y); y1 = std::max(y1, y); }
    std::vector<Cell> done;
    if (y1 < 0) return done;
    float texel = kRugSide / float(r.n);
    float lo = -kRugHalf + texel * float(y0), hi = -kRugHalf + texel * float(y1 + 1);
    // The small allowance stops rounding from adding a row: a height of 3.005 spacings gives 3
    // rows, not 4. The spacing is then refitted so the rows divide the height evenly, each running
    // through the middle of its strip.
    int rows = std::max(1, int(std::ceil((hi - lo) / Layout::kRowSpacing - 0.01f)));
    float spacing = (hi - lo) / float(rows);
    auto overlaps = [](const Span& s, const Span& t) { return s.ra < t.rb && t.ra < s.rb; };
    // A cell runs on while one row piece leads to exactly one piece of the next row and
    // back; wherever the region splits or joins, its pieces start new cells.
    std::vector<Cell> open;
    for (int j = 0; j < rows; ++j) {
        float y = lo + spacing * (float(j) + 0.5f);
        auto spans = RowSpans(r, color, y);
        // Counts links both ways between the open cells and this row's pieces. from keeps just the
        // last link found, so it is meaningful only where pred is 1.
        std::vector<int> succ(open.size(), 0), pred(spans.size(), 0), from(spans.size(), -1);
        for (size_t i = 0; i < open.size(); ++i)
            for (size_t k = 0; k < spans.size(); ++k)
                if (overlaps(open[i].spans.back(), spans[k])) { ++succ[i]; ++pred[k]; from[k] = int(i); }
        std::vector<bool> carried(open.size(), false);
        std::vector<Cell> next;
        for (size_t k = 0; k < spans.size(); ++k) {
            // Both counts must be 1. If one piece leads to two, succ is 2, so both start new cells
            // and the old one is finished; a join does the same through pred.
            if (pred[k] == 1 && succ[size_t(from[k])] == 1) {
                Cell c = std::move(open[size_t(from[k])]);
                carried[size_t(from[k])] = true;
                c.ys.push_back(y);
                c.spans.push_back(spans[k]);
                next.push_back(std::move(c));
            } else {
                next.push_back(Cell{{y}, {spans[k]}});
            }
        }
        // Cells not carried on end here, including all open ones when a row has no pieces. Carried
        // cells were moved from and must not be added again.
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
        size_t row = fromTop ? n - 1 - k : k;
        const Span& s = c.spans[row];
        float a = std::min(s.a, s.b), b = std::max(s.a, s.b);
        // Crossed insets collapse to the middle of the piece: with an inset of 0.1, a piece from 0
        // to 0.15 has ends 0.1 and 0.05, and both become 0.075.
        if (s.a > s.b) a = b = (s.a + s.b) * 0.5f;
        // Direction alternates by visiting order, not by row number, so the link to the next row
        // stays on the side where this one ended.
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
        // Collapsed rows give two equal points; skipping the empty segment avoids a repeated
        // waypoint.
        if (len < 1e-4f) continue;
        int parts = std::max(1, int(std::ceil(len / Layout::kTuftSegment)));
        for (int k = 1; k <= parts; ++k) out.push_back(a + (b - a) * (float(k) / float(parts)));
    }
    // A single collapsed row leaves one point, so a tiny step gives the path a waypoint to move
    // to.
    if (out.size() == 1) out.push_back(out[0] + glm::vec2(0.01f, 0.f));
    return out;
}

}  // namespace

std::vector<Path> BuildTufting(const Level& lv) {
    std::vector<Path> out;
    glm::vec2 gun{-kRugHalf, -kRugHalf};
    for (int c = 0; c < int(lv.colors.size()); ++c) {
        // Holder colours get their yarn from BuildHolders instead.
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
                // The four values of v are the corners a cell can be entered from: bit 0 picks the
                // top row, bit 1 the right end.
                for (int v = 0; v < 4; ++v) {
                    bool top = v & 1, right = v & 2;
                    const Span& s = top ? cells[i].spans.back() : cells[i].spans.front();
                    glm::vec2 entry{right ? s.b : s.a, top ? cells[i].ys.back() : cells[i].ys.front()};
                    float d = Length(entry - gun);
                    // The margin lets near ties keep the earlier choice, so a cell of one row,
                    // whose top and bottom are the same, is entered as bottom.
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
            // The next search measures from where this path ends, even when the next cell is of
            // another colour.
            gun = pts.back();
            out.push_back(std::move(p));
        }
    }
    return out;
}

}  // namespace ContentGen
