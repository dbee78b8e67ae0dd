/*
 * Holds the canvas to its texels in two ways. Seeded random strokes and pictures go into a running
 * hash, change counts first and the finished layer last, and must give the recorded digests; a
 * soft stamp and a drawing limited to a rectangle are checked texel by texel. The digests depend
 * on the exact sequence of random draws, so adding, dropping or reordering a draw changes them.
 * The lane width is a static setting, so tests that switch it end by setting it wide again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#include "engine/paint/ColorCount.h"
#include "engine/paint/PaintCanvas.h"
#include "support/XorShift.h"

using namespace Engine;

namespace {

// FNV-1a over the texels and the change counts the canvas returned.
struct Digest {
    std::uint64_t h = 1469598103934665603ull;
    // Feeds the value low byte first by shifting, so the result does not depend on the machine's
    // byte order: 0x0102 goes in as 02, 01 and six zeros.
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

using Rng = Testing::XorShift;

// Many overlapping discs and lines of every hardness, opacity and size, partly off the edges,
// at fractional centres: the blend of every kind of texel the brushes meet.
std::uint64_t Paint(const StrokeCase& c) {
    Rng rng{c.seed * 2654435761u + 1u};
    const int w = 97, h = 83;
    // The clear start texels still carry a colour, and the digest hashes all four channels, so a
    // change to the colour under alpha 0 shows as well.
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
        // Every fourth stroke is fully hard and every third has full opacity, both at once when i
        // is a multiple of 12. The conditional skips the random draw in those rounds, so these
        // moduli are part of the recorded sequence.
        const float hardness = i % 4 == 0 ? 1.f : rng.Unit();
        const float opacity = i % 3 == 0 ? 1.f : rng.Unit();
        const float radius = rng.In(0.3f, c.maxRadius);
        Brush b{radius, inks[rng.Next() % 6], hardness, opacity};
        // Braces evaluate their elements left to right, which fixes the order of the draws;
        // parentheses would leave it to the compiler. The end point z is drawn even for a disc, so
        // each kind of stroke uses up the same number of draws.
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
    // EXPECT rather than ASSERT below: a failure in the narrow pass still lets the wide one run
    // and the setting be restored.
    for (bool wide : {false, true}) {
        PaintCanvas::UseWideLanes(wide);
        const std::uint64_t got = Paint(c);
        EXPECT_EQ(got, c.digest) << c.name << (wide ? " wide" : " narrow") << ": 0x" << std::hex << got;
    }
    PaintCanvas::UseWideLanes(true);
}

// The last two cases allow radii up to 70, discs wider than the whole layer.
INSTANTIATE_TEST_SUITE_P(Cases, PaintCanvasStrokes,
                         ::testing::Values(StrokeCase{"opaque", 1, false, false, 12.f, 0x08aeedf006220730ull},
                                           StrokeCase{"opaqueMasked", 2, true, false, 12.f, 0xb9dcfe068c53795full},
                                           StrokeCase{"translucent", 3, false, true, 12.f, 0x62af8529a9fb43a4ull},
                                           StrokeCase{"translucentMasked", 4, true, true, 12.f, 0x1bf08623653ffb93ull},
                                           StrokeCase{"large", 5, false, false, 70.f, 0xd3c8c91bc1fc9c80ull},
                                           StrokeCase{"largeMasked", 6, true, true, 70.f, 0x454f808017919e84ull}),
                         [](const auto& info) { return std::string(info.param.name); });

// One coat of white on black: every texel within a level of the brush's curve, full strength
// in the hard core, smoothly down to nothing at the rim, untouched beyond it.
TEST(PaintCanvasTest, SoftStampFollowsTheFalloff) {
    struct Case {
        float radius, hardness;
        glm::vec2 center;
    };
    // The hardness runs from 0, where the falloff starts at the centre, to 1, where the core
    // reaches the rim and no soft band is left. The discs lie wholly inside the 64 by 64 layer, so
    // their full rims are checked.
    const Case cases[] = {{20.f, 0.7f, {31.3f, 30.8f}}, {20.f, 0.f, {32.f, 32.f}}, {6.5f, 0.4f, {30.1f, 33.9f}},
                          {25.f, 0.95f, {32.5f, 31.25f}}, {12.f, 1.f, {31.7f, 32.2f}}};
    for (bool wide : {false, true}) {
        PaintCanvas::UseWideLanes(wide);
        for (const Case& c : cases) {
            auto tex = std::make_shared<Texture>("t", 64, 64, glm::u8vec4(0, 0, 0, 255));
            PaintCanvas canvas(tex);
            canvas.PaintDisc(c.center, Brush{c.radius, {1, 1, 1, 1}, c.hardness, 1.f});
            const double inner = c.radius * c.hardness;
            int worst = 0;
            for (int y = 0; y < 64; ++y)
                for (int x = 0; x < 64; ++x) {
                    const double d = std::hypot(x + 0.5 - c.center.x, y + 0.5 - c.center.y);
                    double s = 0.0;
                    if (d <= inner) s = 1.0;
                    else if (d < c.radius) {
                        // Runs from 1 at the core to 0 at the rim; the branch is entered only with
                        // inner < d < radius, so the divisor is above zero. With radius 20, inner
                        // 14 and d = 18.5, t is 0.25, s is 0.15625 and the expected level 40.
                        const double t = (c.radius - d) / (c.radius - inner);
                        s = t * t * (3.0 - 2.0 * t);
                    }
                    const glm::u8vec4 got = tex->GetPixel(x, y);
                    worst = std::max(worst, std::abs(int(got.r) - int(std::lround(255.0 * s))));
                    // The 0.01 margins here and at the rim leave out texels so near a boundary
                    // that rounding could put them on either side.
                    if (d <= inner - 0.01) {
                        EXPECT_EQ(got, glm::u8vec4(255)) << x << "," << y;
                    }
                    if (d >= c.radius + 0.01) {
                        EXPECT_EQ(got, glm::u8vec4(0, 0, 0, 255)) << x << "," << y;
                    }
                    EXPECT_TRUE(got.r == got.g && got.g == got.b && got.a == 255) << x << "," << y;
                }
            EXPECT_LE(worst, 1) << "radius " << c.radius << " hardness " << c.hardness << (wide ? " wide" : " narrow");
        }
    }
    PaintCanvas::UseWideLanes(true);
}

// A picture with what outlines have: rows with several visible runs, clear gaps one texel
// wide, clear rows, soft alpha, opaque cores, visible edges and corners.
TexturePtr Outline(Rng& rng) {
    const int w = 24, h = 20;
    auto p = std::make_shared<Texture>("outline", w, h, glm::u8vec4(0));
    for (int y = 0; y < h; ++y) {
        // Rows 3, 10 and 17 stay clear and use no random draws.
        if (y % 7 == 3) continue;
        for (int x = 0; x < w; ++x) {
            // The fixed pattern gives runs of three visible texels in nine. The random draw comes
            // last and happens only where the fixed terms are all false, so reordering the terms
            // changes the pictures.
            const bool visible = (x + y) % 9 < 3 || x == 0 || (x == w - 1 && y % 2) || rng.Next() % 11 == 0;
            if (!visible) continue;
            const std::uint8_t a = rng.Next() % 3 == 0 ? 255 : std::uint8_t(1 + rng.Next() % 254);
            p->SetPixel(x, y, {std::uint8_t(rng.Next()), std::uint8_t(rng.Next()), std::uint8_t(rng.Next()), a});
        }
    }
    return p;
}

struct DrawCase {
    const char* name;
    unsigned seed;
    bool masked;
    bool translucentLayer;
    std::uint64_t digest;   // what the canvas produced before clear texels were skipped
};

// Pictures drawn shrunk and grown, tinted, faint, partly off the edges, at fractional centres.
std::uint64_t Draw(const DrawCase& c) {
    Rng rng{c.seed * 2246822519u + 7u};
    const int w = 101, h = 77;
    auto tex = std::make_shared<Texture>("layer", w, h, c.translucentLayer ? glm::u8vec4(10, 200, 30, 0) : glm::u8vec4(20, 40, 60, 255));
    if (c.translucentLayer)
        for (int y = 0; y < h; y += 2)
            for (int x = 0; x < w; ++x) tex->SetPixel(x, y, {200, 100, 50, std::uint8_t(x * 2)});
    PaintCanvas canvas(tex);
    if (c.masked) {
        auto mask = std::make_shared<Texture>("mask", 30, 30, glm::u8vec4(0));
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 30; ++x) mask->SetPixel(x, y, {0, 0, 0, std::uint8_t((x * 13 + y * 5) % 256)});
        canvas.SetMask(mask);
    }
    Digest d;
    for (int i = 0; i < 40; ++i) {
        const TexturePtr picture = Outline(rng);
        const glm::vec2 center{rng.In(-10.f, 111.f), rng.In(-10.f, 87.f)};
        // Half sizes of 2 to 50 stretch the 24 by 20 picture to between 4 and 100 texels on each
        // axis, independently, so it can shrink one way and grow the other.
        const glm::vec2 half{rng.In(2.f, 50.f), rng.In(2.f, 50.f)};
        const glm::vec4 tint{rng.In(0.2f, 1.f), rng.In(0.2f, 1.f), 1.f, i % 2 ? 1.f : rng.Unit()};
        const float opacity = i % 3 ? 1.f : rng.Unit();
        d.Add(std::uint64_t(canvas.DrawTexture(*picture, center, half, tint, opacity)));
    }
    d.Add(tex->Pixels());
    return d.h;
}

class PaintCanvasPictures : public ::testing::TestWithParam<DrawCase> {};

TEST_P(PaintCanvasPictures, TexelsStayAsTheyWere) {
    const DrawCase& c = GetParam();
    // The second Draw runs only on a failure, to print the value. It starts from the same seed, so
    // it repeats the first.
    EXPECT_EQ(Draw(c), c.digest) << c.name << ": 0x" << std::hex << Draw(c);
}

INSTANTIATE_TEST_SUITE_P(Cases, PaintCanvasPictures,
                         ::testing::Values(DrawCase{"opaque", 1, false, false, 0xfd44e84231e5d775ull},
                                           DrawCase{"opaqueMasked", 2, true, false, 0x587f11d19c12e0adull},
                                           DrawCase{"translucent", 3, false, true, 0x939af86633977a10ull},
                                           DrawCase{"translucentMasked", 4, true, true, 0x6ddb697e1b8abeecull}),
                         [](const auto& info) { return std::string(info.param.name); });

// A drawing limited to a rectangle leaves the texels in it as a whole drawing does, and the
// rest as they were; the colour counts follow it.
TEST(PaintCanvasTest, PictureDrawnWithinARectangle) {
    Rng rng{99};
    const TexturePtr picture = Outline(rng);
    const glm::vec2 center{30.3f, 25.7f}, half{22.f, 17.5f};
    const glm::vec4 tint{1.f, 0.8f, 0.6f, 0.9f};
    auto whole = std::make_shared<Texture>("whole", 64, 48, glm::u8vec4(20, 40, 60, 255));
    PaintCanvas wholeCanvas(whole);
    wholeCanvas.DrawTexture(*picture, center, half, tint, 0.7f);
    // x1 and y1 are exclusive. Among these are the whole layer, a single texel, one row, two that
    // reach past the edges and one of zero width, which must draw nothing.
    const DirtyRect rects[] = {{0, 0, 64, 48}, {10, 12, 11, 13}, {0, 30, 64, 31}, {7, 3, 20, 40}, {50, 40, 90, 90}, {-5, -5, 9, 8}, {20, 20, 20, 30}};
    for (const DirtyRect& r : rects) {
        auto part = std::make_shared<Texture>("part", 64, 48, glm::u8vec4(20, 40, 60, 255));
        PaintCanvas canvas(part);
        const ColorTag tag{{1.f, 0.f, 0.f, 1.f}, 0.6f};
        ColorCount count(&canvas, nullptr);
        // Tracking starts before the drawing, so this count has to follow the change; the recount
        // below starts from the finished layer and serves as the reference.
        count.Track(tag);
        canvas.DrawTexture(*picture, center, half, tint, 0.7f, r);
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x) {
                const bool in = x >= r.x0 && x < r.x1 && y >= r.y0 && y < r.y1;
                ASSERT_EQ(part->GetPixel(x, y), in ? whole->GetPixel(x, y) : glm::u8vec4(20, 40, 60, 255))
                    << r.x0 << "," << r.y0 << " texel " << x << "," << y;
            }
        ColorCount recount(&canvas, nullptr);
        recount.Track(tag);
        EXPECT_FLOAT_EQ(count.Ratio(tag), recount.Ratio(tag));
        // Put back within a rectangle: that part only.
        canvas.Clear({0, 0, 32, 48});
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x) {
                // Clear covered x from 0 up to 32, so only drawn texels at x = 32 and beyond may
                // keep their paint.
                const bool drawn = x >= 32 && x >= r.x0 && x < r.x1 && y >= r.y0 && y < r.y1;
                ASSERT_EQ(part->GetPixel(x, y), drawn ? whole->GetPixel(x, y) : glm::u8vec4(20, 40, 60, 255));
            }
        // By now one count has followed both the drawing and the clearing, the other the clearing
        // alone; they still have to agree.
        EXPECT_FLOAT_EQ(count.Ratio(tag), recount.Ratio(tag));
    }
}

}  // namespace
