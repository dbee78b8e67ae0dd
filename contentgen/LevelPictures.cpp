// A level's pictures: the outline to draw, the cut-out and the finished rug with its bound edge.
#include <algorithm>
#include <cmath>
#include <vector>

#include "LevelParts.h"

namespace ContentGen {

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
            float s = lv.silhouette[i] ? dIn[i] - 0.5f : dOut[i] - 0.5f;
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
            float t = std::clamp(5.5f - dIn[i], 0.f, 1.f);
            if (t <= 0.f) continue;
            glm::u8vec4 p = img.Get(x, y);
            float k = 1.f - 0.35f * t;
            img.Set(x, y, {std::uint8_t(p.r * k), std::uint8_t(p.g * k), std::uint8_t(p.b * k), p.a});
        }
    return img;
}

}  // namespace ContentGen
