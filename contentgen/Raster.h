#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "Design.h"

namespace ContentGen {

// Side of the rug square in cloth units, centred on the frame (the projector's 9 x 9 square).
constexpr float kRugSide = 9.f;
constexpr float kRugHalf = kRugSide * 0.5f;

// RGBA8 picture with row 0 at the bottom (cloth y grows with the row).
struct Image {
    int w = 0, h = 0;
    std::vector<std::uint8_t> px;
    Image() = default;
    Image(int width, int height, glm::u8vec4 fill = {0, 0, 0, 0});
    glm::u8vec4 Get(int x, int y) const;
    void Set(int x, int y, glm::u8vec4 c);
    // Blends c over the texel with coverage a in 0..1.
    void Blend(int x, int y, glm::vec4 c, float a);
    // Writes a PNG with the top row first, as picture files are.
    void WritePng(const std::string& path) const;
};

// A design rasterised at n x n over the rug square.
struct Raster {
    int n = 0;
    std::vector<int> index;      // colour index per texel (centre sample), -1 outside the rug
    std::vector<float> coverage; // share of the texel inside the rug (4 x 4 samples)
    Image picture;               // the target picture, anti-aliased, transparent outside

    int IndexAt(int x, int y) const { return index[size_t(y) * n + x]; }
    // Cloth position of a texel centre and back.
    glm::vec2 Cloth(float x, float y) const;
    glm::vec2 Texel(glm::vec2 cloth) const;
    // Colour index under a cloth position (-1 outside the square or the rug).
    int IndexAtCloth(glm::vec2 p) const;
};

Raster Rasterise(const Design& design, int n);

// Euclidean distance (in texels) from each texel to the nearest texel where inside is true.
std::vector<float> DistanceTo(const std::vector<bool>& inside, int w, int h);

// Closed iso-lines of a scalar field at a level (marching squares), in texel coordinates.
std::vector<std::vector<glm::vec2>> Contours(const std::vector<float>& field, int w, int h, float level);

float SignedArea(const std::vector<glm::vec2>& loop);
std::vector<glm::vec2> Simplify(const std::vector<glm::vec2>& loop, float tolerance);
// Evenly spaced points along a closed loop (the first point kept), at least minCount.
std::vector<glm::vec2> ResampleClosed(const std::vector<glm::vec2>& loop, float spacing, int minCount = 8);
float LoopLength(const std::vector<glm::vec2>& loop);

}  // namespace ContentGen
