// A level's pixel holders: the yarn pixels each colour's holder reveals, in order.
#include <algorithm>
#include <cmath>
#include <vector>

#include <fmt/format.h>

#include "LevelParts.h"

namespace ContentGen {

std::vector<Holder> BuildHolders(const Level& lv) {
    std::vector<Holder> out;
    const int cols = int(kRugSide / Layout::kHolderColumn), rows = int(std::lround(kRugSide / Layout::kHolderRow));
    const float x0 = -kRugHalf + (kRugSide - cols * Layout::kHolderColumn) * 0.5f + Layout::kHolderColumn * 0.5f;
    const float z0 = -kRugHalf + (kRugSide - rows * Layout::kHolderRow) * 0.5f + Layout::kHolderRow * 0.5f;
    auto colX = [&](int k) { return float(Round4(x0 + Layout::kHolderColumn * float(k))); };
    auto rowZ = [&](int r) { return float(Round4(z0 + Layout::kHolderRow * float(r))); };
    for (int c = 0; c < int(lv.colors.size()); ++c) {
        if (!lv.holderColors[size_t(c)]) continue;
        std::vector<int> comp(size_t(cols) * rows, -1);
        // A grid pixel belongs to the area when the area fills a good part of its footprint.
        auto in = [&](int k, int r) {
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
                comp[size_t(r) * cols + k] = comps;
                while (!stack.empty()) {
                    auto [a, b] = stack.back();
                    stack.pop_back();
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
            for (int k = 0; k < cols; ++k) {
                int runIndex = 0;
                for (int r = 0; r < rows;) {
                    if (comp[size_t(r) * cols + k] != id) { ++r; continue; }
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
                h.name = fmt::format("Holder_c{}_{:02}", c, out.size());
                out.push_back(std::move(h));
            }
        }
    }
    return out;
}

}  // namespace ContentGen
