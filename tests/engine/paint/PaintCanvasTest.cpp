#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "engine/paint/PaintCanvas.h"

using namespace Engine;

namespace {

// FNV-1a over the texels and the change counts the canvas returned.
struct Digest {
    std::uint64_t h = 1469598103934665603ull;
    void Add(std::uint64_t v) {
        for (int i = 0; i < 8; ++i) {
            h ^= (v >> (8 * i)) & 0xff;
            h *= 1099511628211ull;
        }
    }
    void Add(const std::vector<std::uint8_t>& bytes) {
        for (std::uint8_t b : bytes) {
            h ^= b;
            h *= 1099511628211ull;
        }
    }
};

struct StrokeCase {
    const char* name;
    unsigned seed;
    bool masked;
    bool translucentLayer;
    float maxRadius;
    std::uint64_t digest;   // what the canvas produced when these strokes were first checked by eye
};

// A fixed sequence on every platform (the standard distributions differ between libraries).
struct Rng {
    std::uint32_t s;
    std::uint32_t Next() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return s;
    }
    float Unit() { return float(Next() >> 8) * (1.f / 16777216.f); }
    float In(float lo, float hi) { return lo + (hi - lo) * Unit(); }
};

// Many overlapping discs and lines of every hardness, opacity and size, partly off the edges,
// at fractional centres: the blend of every kind of texel the brushes meet.
std::uint64_t Paint(const StrokeCase& c) {
    Rng rng{c.seed * 2654435761u + 1u};
    const int w = 97, h = 83;
    const glm::u8vec4 start = c.translucentLayer ? glm::u8vec4(10, 200, 30, 0) : glm::u8vec4(20, 40, 60, 255);
    auto tex = std::make_shared<Texture>("layer", w, h, start);
    if (c.translucentLayer)
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if ((x / 8 + y / 8) % 2) tex->SetPixel(x, y, {200, 100, 50, std::uint8_t(x * 2)});
    PaintCanvas canvas(tex);
    if (c.masked) {
        auto mask = std::make_shared<Texture>("mask", 40, 40, glm::u8vec4(0));
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x) mask->SetPixel(x, y, {0, 0, 0, std::uint8_t((x * 7 + y * 3) % 256)});
        canvas.SetMask(mask);
    }
    const glm::vec4 inks[] = {{1, 0, 0, 1}, {0, 0, 1, 1}, {1, 0.1f, 0.05f, 1}, {1, 0, 0, 0.5f}, {1, 1, 1, 1}, {0.3f, 0.7f, 0.2f, 0.8f}};
    Digest d;
    for (int i = 0; i < 120; ++i) {
        const float hardness = i % 4 == 0 ? 1.f : rng.Unit();
        const float opacity = i % 3 == 0 ? 1.f : rng.Unit();
        const float radius = rng.In(0.3f, c.maxRadius);
        Brush b{radius, inks[rng.Next() % 6], hardness, opacity};
        glm::vec2 a{rng.In(-10.f, 107.f), rng.In(-10.f, 107.f)}, z{rng.In(-10.f, 107.f), rng.In(-10.f, 107.f)};
        switch (rng.Next() % 3) {
            case 0: d.Add(std::uint64_t(canvas.PaintDisc(a, b))); break;
            case 1: d.Add(std::uint64_t(canvas.PaintLine(a, z, b, false))); break;
            default: d.Add(std::uint64_t(canvas.PaintLine(a, z, b, true))); break;
        }
    }
    d.Add(tex->Pixels());
    return d.h;
}

class PaintCanvasStrokes : public ::testing::TestWithParam<StrokeCase> {};

// Speed work on the brushes must not move a single texel, in four-texel lanes or wider.
TEST_P(PaintCanvasStrokes, TexelsStayAsTheyWere) {
    const StrokeCase& c = GetParam();
    for (bool wide : {false, true}) {
        PaintCanvas::UseWideLanes(wide);
        const std::uint64_t got = Paint(c);
        EXPECT_EQ(got, c.digest) << c.name << (wide ? " wide" : " narrow") << ": 0x" << std::hex << got;
    }
    PaintCanvas::UseWideLanes(true);
}

INSTANTIATE_TEST_SUITE_P(Cases, PaintCanvasStrokes,
                         ::testing::Values(StrokeCase{"opaque", 1, false, false, 12.f, 0xe74a9f6d169725dcull},
                                           StrokeCase{"opaqueMasked", 2, true, false, 12.f, 0x0e70efa06b76ca5eull},
                                           StrokeCase{"translucent", 3, false, true, 12.f, 0x964b9f79387dd0eaull},
                                           StrokeCase{"translucentMasked", 4, true, true, 12.f, 0x6bf372a25bc69229ull},
                                           StrokeCase{"large", 5, false, false, 70.f, 0x10091b4ca9c22d9dull},
                                           StrokeCase{"largeMasked", 6, true, true, 70.f, 0x5a905b767bb15222ull}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
