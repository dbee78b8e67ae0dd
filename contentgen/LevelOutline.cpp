// A level's outline: the paths the player draws round the rug.
#include <algorithm>
#include <cmath>
#include <vector>

#include <fmt/format.h>

#include "LevelParts.h"

namespace ContentGen {

std::vector<Path> BuildOutline(const Level& lv) {
    const Raster& r = lv.raster;
    auto loops = Contours(r.coverage, r.n, r.n, 0.5f);
    std::vector<std::vector<glm::vec2>> cloth;
    for (auto& l : loops) {
        auto c = ToCloth(r, l);
        if (LoopLength(c) < 0.6f) continue;
        // The scissors cut one line round the rug, so a design may not leave holes in it.
        if (SignedArea(c) > 0.f)
            throw std::runtime_error(fmt::format("{}: the rug has a hole near ({:.1f}, {:.1f}); the scissors cannot cut it out",
                                                 lv.folder, c[0].x, c[0].y));
        cloth.push_back(Simplify(c, 0.01f));
    }
    // Outer edges first (largest first), then holes; each drawn from its topmost point.
    std::stable_sort(cloth.begin(), cloth.end(), [](const auto& a, const auto& b) {
        float sa = SignedArea(a), sb = SignedArea(b);
        if ((sa < 0) != (sb < 0)) return sa < 0;
        return std::fabs(sa) > std::fabs(sb);
    });
    std::vector<Path> out;
    for (auto& loop : cloth) {
        size_t top = 0;
        for (size_t i = 1; i < loop.size(); ++i)
            if (loop[i].y > loop[top].y + 1e-6f || (std::fabs(loop[i].y - loop[top].y) <= 1e-6f && loop[i].x < loop[top].x)) top = i;
        std::rotate(loop.begin(), loop.begin() + long(top), loop.end());
        auto pts = ResampleClosed(loop, Layout::kDrawSpacing, 12);
        Path p;
        p.name = fmt::format("Outline_{:02}", out.size());
        p.start = Snap({pts[0].x, pts[0].y, 0.f});
        for (size_t i = 1; i < pts.size(); ++i) p.waypoints.push_back(Snap({pts[i].x, pts[i].y, 0.f}));
        p.waypoints.push_back(p.start);
        p.duration = DurationFor(PolylineLength(p.start, p.waypoints), Layout::kDrawSpeed);
        out.push_back(std::move(p));
    }
    return out;
}

}  // namespace ContentGen
