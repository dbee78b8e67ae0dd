/*
 * Builds two small tileable relief pictures by filling a square grid of heights from formulas and
 * hashed noise, then turning it into texels with FromHeights. Each picture is made on the first
 * call that asks for it and held in a function static, so later calls share one object.
 * PileConstants and PileAt read the same header numbers, one writing them out as GLSL and the
 * other applying them on the CPU, which keeps both looks in step.
 */
#include "engine/render/DetailMaps.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include <fmt/format.h>
#include <glm/geometric.hpp>
#include <glm/vec4.hpp>

namespace Engine {
namespace {

constexpr float kTau = 6.2831853f;

// A repeating value noise, so fibres are not laid on a grid: `cells` cells a side.
float Hash(int x, int y) {
    // Unsigned, so the products wrap instead of overflowing. The low 16 bits give a result in
    // 0..1, both ends possible.
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xffffu) / 65535.f;
}

float Noise(float u, float v, int cells) {
    const float x = u * cells, y = v * cells;
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = x - x0, fy = y - y0;
    // % keeps the sign, so the second modulo is for negative indices: with 24 cells, -1 becomes
    // 23. Cell 24 reads cell 0, which makes the noise meet itself at the tile's edges.
    auto at = [&](int i, int j) { return Hash(((i % cells) + cells) % cells, ((j % cells) + cells) % cells); };
    // These weights level off at both ends of a cell; plain linear ones would leave creases at the
    // cell borders, which show up in the normals.
    const float sx = fx * fx * (3.f - 2.f * fx), sy = fy * fy * (3.f - 2.f * fy);
    const float a = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
    const float b = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
    return a + (b - a) * sy;
}

// Heights over one tile (0..1), then normals from their slopes, wrapping round the edges.
TexturePtr FromHeights(const char* name, const std::vector<float>& height, float relief) {
    const int n = DetailMaps::kSize;
    std::vector<std::uint8_t> px(static_cast<size_t>(n) * n * 4);
    auto h = [&](int x, int y) { return height[static_cast<size_t>((y + n) % n) * n + (x + n) % n]; };
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Half the difference between the two neighbours is the slope per texel. Relief
            // exaggerates the slopes only, not the height stored in blue.
            const float dx = (h(x + 1, y) - h(x - 1, y)) * 0.5f * relief;
            const float dy = (h(x, y + 1) - h(x, y - 1)) * 0.5f * relief;
            const glm::vec3 normal = glm::normalize(glm::vec3(-dx, -dy, 1.f));
            std::uint8_t* o = &px[(static_cast<size_t>(y) * n + x) * 4];
            o[0] = static_cast<std::uint8_t>(std::lround((normal.x * 0.5f + 0.5f) * 255.f));
            o[1] = static_cast<std::uint8_t>(std::lround((normal.y * 0.5f + 0.5f) * 255.f));
            o[2] = static_cast<std::uint8_t>(std::lround(std::clamp(h(x, y), 0.f, 1.f) * 255.f));
            // The grooves between plies and fibres get less light.
            o[3] = static_cast<std::uint8_t>(std::lround((0.55f + 0.45f * std::clamp(h(x, y), 0.f, 1.f)) * 255.f));
        }
    auto t = std::make_shared<Texture>(name, n, n, std::move(px));
    t->repeat = true;
    t->linearFilter = true;
    t->mipmaps = true;
    return t;
}

}  // namespace

TexturePtr DetailMaps::Yarn() {
    static const TexturePtr map = [] {
        const int n = kSize;
        constexpr int kPlies = 3;
        constexpr float kTwists = 1.f;   // turns of each ply along one tile
        std::vector<float> height(static_cast<size_t>(n) * n);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                const float u = (x + 0.5f) / n, v = (y + 0.5f) / n;
                // Across: each ply is a round cord; its twist runs as slanted ridges along it.
                const float across = u * kPlies;
                const float within = across - std::floor(across);
                const float cord = std::sqrt(std::max(0.f, 1.f - (2.f * within - 1.f) * (2.f * within - 1.f)));
                // The phase gains three whole turns over v and two across each ply, so the ridges
                // join at the tile's edges. kTwists * kPlies has to stay a whole number for that.
                const float twist = 0.5f + 0.5f * std::cos(kTau * (v * kTwists * kPlies + within * 2.f));
                // Fine fibres follow the twist, a little unevenly.
                const float fibre = Noise(u * 3.f + v, v, 24);
                // The weights add up to 1, which keeps the height in 0..1.
                height[static_cast<size_t>(y) * n + x] = 0.5f * cord + 0.35f * cord * twist + 0.15f * fibre;
            }
        return FromHeights("YarnDetail", height, 6.f);
    }();
    return map;
}

TexturePtr DetailMaps::Pile() {
    static const TexturePtr map = [] {
        const int n = kSize;
        const int cells = kPileTufts;
        std::vector<float> height(static_cast<size_t>(n) * n);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                const float u = (x + 0.5f) / n * cells, v = (y + 0.5f) / n * cells;
                // The highest tuft head over this texel, among the cells round it (wrapping).
                float top = 0.f;
                // One cell each way is enough: a centre lies 0.25 to 0.75 into its cell and a
                // radius is at most 0.75, so a head reaches no more than half a cell beyond its
                // own.
                for (int j = -1; j <= 1; ++j)
                    for (int i = -1; i <= 1; ++i) {
                        const int cx = static_cast<int>(std::floor(u)) + i, cy = static_cast<int>(std::floor(v)) + j;
                        // The hashes take the wrapped cell, the distance below the unwrapped one.
                        // At the left edge cell -1 hashes as cell 7, so a tuft cut by the seam
                        // continues on the other side.
                        const int wx = (cx % cells + cells) % cells, wy = (cy % cells + cells) % cells;
                        const float jx = 0.25f + 0.5f * Hash(wx, wy), jy = 0.25f + 0.5f * Hash(wy + 97, wx + 31);
                        const float r = 0.55f + 0.2f * Hash(wx + 53, wy + 11);
                        const float dx = u - (cx + jx), dy = v - (cy + jy);
                        const float d2 = (dx * dx + dy * dy) / (r * r);
                        if (d2 < 1.f) top = std::max(top, (0.7f + 0.3f * Hash(wx + 7, wy + 71)) * std::sqrt(1.f - d2));
                    }
                const float ends = Noise(static_cast<float>(x) / n, static_cast<float>(y) / n, 32);
                height[static_cast<size_t>(y) * n + x] = 0.8f * top + 0.2f * ends * top;
            }
        return FromHeights("PileDetail", height, 4.f);
    }();
    return map;
}

std::string DetailMaps::PileConstants() {
    // GLSL fills a mat2 by columns, so cos, sin, -sin, cos is the same turn that PileAt writes
    // out. Fixed decimals keep the point in 14.000000, which GLSL ES needs in a float.
    return fmt::format(
        "const float kPileTiles = {:.6f};\n"
        "const mat2 kPileTurn = mat2({:.6f}, {:.6f}, {:.6f}, {:.6f});\n"
        "const float kPileSecondScale = {:.6f};\nconst float kPileSecondShift = {:.6f};\n"
        "const float kPileRelief = {:.6f};\nconst float kShavedRelief = {:.6f};\n"
        "const float kShavedFibreShadow = {:.6f};\n",
        kPileTiles, kPileTurnCos, kPileTurnSin, -kPileTurnSin, kPileTurnCos, kPileSecondScale, kPileSecondShift,
        kPileRelief, kShavedRelief, kShavedFibreShadow);
}

DetailMaps::PileSample DetailMaps::PileAt(glm::vec2 uv, float shaved) {
    const Texture& map = *Pile();
    const std::vector<std::uint8_t>& px = map.Pixels();
    const int n = kSize;
    // As GL samples a repeating, linearly filtered picture.
    auto sample = [&](glm::vec2 at) {
        // Texel centres lie at half steps, hence the -0.5: at.x = 0 gives x = -0.5, which blends
        // texels 63 (wrapped from -1) and 0 equally.
        const float x = (at.x - std::floor(at.x)) * n - 0.5f, y = (at.y - std::floor(at.y)) * n - 0.5f;
        const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
        const float fx = x - x0, fy = y - y0;
        auto texel = [&](int tx, int ty) {
            const std::uint8_t* p = &px[(static_cast<size_t>((ty + n) % n) * n + (tx + n) % n) * 4];
            return glm::vec4(p[0], p[1], p[2], p[3]) / 255.f;
        };
        const glm::vec4 bottom = texel(x0, y0) + (texel(x0 + 1, y0) - texel(x0, y0)) * fx;
        const glm::vec4 top = texel(x0, y0 + 1) + (texel(x0 + 1, y0 + 1) - texel(x0, y0 + 1)) * fx;
        return bottom + (top - bottom) * fy;
    };
    const glm::vec2 tiles = uv * kPileTiles;
    const glm::vec2 turned{kPileTurnCos * tiles.x - kPileTurnSin * tiles.y, kPileTurnSin * tiles.x + kPileTurnCos * tiles.y};
    const glm::vec4 d = 0.5f * (sample(tiles) + sample(turned * kPileSecondScale + kPileSecondShift));
    // The scale runs from 1.6 at shaved 0 to 1.6 * 0.3 = 0.48 at shaved 1. Slopes may still be
    // longer than 1; z is then 0 and normalize shortens the rest.
    const glm::vec2 slope = (glm::vec2(d.r, d.g) * 2.f - 1.f) * kPileRelief * (1.f + (kShavedRelief - 1.f) * shaved);
    const glm::vec3 normal = glm::normalize(glm::vec3(slope, std::sqrt(std::max(0.f, 1.f - glm::dot(slope, slope)))));
    return {normal, d.a};
}

}  // namespace Engine
