// A level's cut path: the scissors' way round the silhouette, just outside it.
#include <algorithm>
#include <cmath>
#include <vector>

#include <fmt/format.h>

#include "LevelParts.h"
#include "game/authoring/MainGameScene.h"

namespace ContentGen {

// Turns the silhouette into one closed cut path by contouring its distance field at a fixed
// offset, so the line stays outside the rug. The path starts below the loop's lowest point, enters
// there at the first waypoint and ends on that same waypoint. A design with no silhouette, or with
// more than one separate part, throws.
Path BuildCut(const Level& lv) {
    const Raster& r = lv.raster;
    float texel = kRugSide / float(r.n);
    auto dist = DistanceTo(lv.silhouette, r.n, r.n);
    std::vector<float> field(dist.size());
    // Positive within kCutOffset of the silhouette, so the zero contour lies that far outside it.
    // Parts closer together than about twice the offset merge into one loop.
    for (size_t i = 0; i < dist.size(); ++i) field[i] = Layout::kCutOffset / texel - dist[i];
    auto loops = Contours(field, r.n, r.n, 0.f);
    if (loops.empty()) throw std::runtime_error(lv.folder + ": the design has no silhouette");
    size_t outer = 0;
    int outers = 0;
    for (size_t i = 0; i < loops.size(); ++i) {
        if (SignedArea(loops[i]) < 0) ++outers;
        if (std::fabs(SignedArea(loops[i])) > std::fabs(SignedArea(loops[outer]))) outer = i;
    }
    if (outers != 1)
        throw std::runtime_error(fmt::format("{}: the rug must be one piece (found {} separate parts)", lv.folder, outers));
    auto loop = Simplify(ToCloth(r, loops[outer]), 0.01f);
    // Lowest point first, leftmost on a tie, so the straight approach from below meets the loop
    // without crossing it.
    size_t low = 0;
    for (size_t i = 1; i < loop.size(); ++i)
        if (loop[i].y < loop[low].y - 1e-6f || (std::fabs(loop[i].y - loop[low].y) <= 1e-6f && loop[i].x < loop[low].x)) low = i;
    std::rotate(loop.begin(), loop.begin() + long(low), loop.end());
    auto pts = ResampleClosed(loop, Layout::kCutSpacing, 16);
    Path p;
    p.name = "Cutout_Paths";
    p.start = Snap({pts[0].x, pts[0].y - Layout::kCutApproach, Kesto::MainGameLayout::kCutDepth});
    for (auto q : pts) p.waypoints.push_back(Snap({q.x, q.y, Kesto::MainGameLayout::kCutDepth}));
    p.waypoints.push_back(p.waypoints.front());
    p.duration = DurationFor(PolylineLength(p.start, p.waypoints), Layout::kCutSpeed);
    return p;
}

}  // namespace ContentGen
