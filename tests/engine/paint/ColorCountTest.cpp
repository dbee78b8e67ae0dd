/*
 * Compares ColorCount's running ratio with a plain recount of the texture's pixels while random
 * strokes, clears and direct writes change them, and checks how PaintCanvas blends, masks and
 * reports its changes. ColorCount watches a canvas and may have a mask of its own, separate from
 * the canvas's paint mask: the first decides which texels are counted, the second where paint
 * lands. BruteRatio reads the texture alone, so it gives an independent answer. The random cases
 * use fixed seeds to make a failing stroke repeatable.
 */
#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "engine/paint/ColorCount.h"
#include "engine/paint/PaintCanvas.h"

using namespace Engine;

namespace {

constexpr int kSize = 64;
// With a tolerance of 0.15 on every channel, red and alpha may fall to 0.85 and green and blue may
// rise to 0.15.
const ColorTag kRed{{1.f, 0.f, 0.f, 1.f}, 0.15f};

// Counted from the pixels alone: masked texels (mask alpha >= 128 at the nearest mask
// texel) whose every channel lies within the tolerance of the tag.
float BruteRatio(const Texture& t, const Texture* mask, const ColorTag& tag) {
    long in = 0, hit = 0;
    for (int y = 0; y < t.Height(); ++y)
        for (int x = 0; x < t.Width(); ++x) {
            if (mask) {
                // Integer form of (x + 0.5) / width * maskWidth, mapping texel centres to the
                // mask. For x = 63 of 64 and a mask 37 wide, 127 * 37 / 128 gives 36, the last
                // column, so the index stays in range.
                int mx = (2 * x + 1) * mask->Width() / (2 * t.Width());
                int my = (2 * y + 1) * mask->Height() / (2 * t.Height());
                if (mask->GetPixel(mx, my).a < 128) continue;
            }
            ++in;
            glm::u8vec4 p = t.GetPixel(x, y);
            bool near = true;
            // The small slack keeps float rounding from rejecting a channel that sits right on the
            // tolerance. Alpha is compared too, so a half-transparent red is no match.
            for (int i = 0; i < 4; ++i) near = near && std::abs(p[i] / 255.f - tag.color[i]) <= tag.tolerance + 1e-6f;
            hit += near;
        }
    // A mask that lets nothing through gives 0 rather than a division by zero.
    return in ? float(double(hit) / in) : 0.f;
}

// A mask of a different resolution: a disc of alpha 255 in the middle.
TexturePtr DiscMask(int size) {
    auto m = std::make_shared<Texture>("mask", size, size, glm::u8vec4(0));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float dx = x + 0.5f - size / 2.f, dy = y + 0.5f - size / 2.f;
            // Squared distance against size squared over 9 makes the radius a third of the size,
            // about 12.3 texels for size 37.
            if (dx * dx + dy * dy < size * size / 9.f) m->SetPixel(x, y, {255, 255, 255, 255});
        }
    return m;
}

void RandomStroke(PaintCanvas& c, std::mt19937& rng) {
    // Points reach 4 texels past each edge, so strokes get clipped or miss the texture, and radii
    // down to 0.3 can slip between texel centres.
    std::uniform_real_distribution<float> pos(-4.f, kSize + 4.f), rad(0.3f, 9.f), unit(0.f, 1.f);
    // The third colour differs from pure red but lies within kRed's tolerance; the fourth has
    // red's channels with an alpha of 0.5, outside it.
    const glm::vec4 palette[] = {{1, 0, 0, 1}, {0, 0, 1, 1}, {1, 0.1f, 0.05f, 1}, {1, 0, 0, 0.5f}, {1, 1, 1, 1}};
    // Braces evaluate the rng calls from left to right, so a seed gives the same stroke
    // everywhere; parentheses would leave the order open.
    Brush b{rad(rng), palette[rng() % 5], unit(rng), unit(rng) < 0.5f ? 1.f : unit(rng)};
    glm::vec2 a{pos(rng), pos(rng)}, z{pos(rng), pos(rng)};
    switch (rng() % 3) {
        case 0: c.PaintDisc(a, b); break;
        case 1: c.PaintLine(a, z, b, false); break;
        default: c.PaintLine(a, z, b, true); break;
    }
}

struct CountCase {
    unsigned seed;
    bool countMask;
    bool paintMask;
};

class ColorCountProperty : public ::testing::TestWithParam<CountCase> {};

TEST_P(ColorCountProperty, MatchesRecountThroughPaintClearRepaint) {
    const CountCase pc = GetParam();
    std::mt19937 rng(pc.seed);
    auto tex = std::make_shared<Texture>("t", kSize, kSize, glm::u8vec4(20, 30, 40, 255));
    PaintCanvas canvas(tex);
    // A copy, since the texture is painted over and Clear must bring back exactly these bytes.
    const std::vector<std::uint8_t> initial = tex->Pixels();
    TexturePtr mask = pc.countMask ? DiscMask(37) : nullptr;
    if (pc.paintMask) {
        auto pm = std::make_shared<Texture>("pm", 16, 16, glm::u8vec4(255));
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) pm->SetPixel(x, y, {255, 255, 255, std::uint8_t((x * 37 + y * 11) % 256)});
        canvas.SetMask(pm);
    }
    ColorCount count(&canvas, mask);
    const ColorTag blue{{0.f, 0.f, 1.f, 1.f}, 0.05f};
    // Red is tracked before any paint lands and checked after each stroke. Blue is first asked for
    // after 60 strokes, so its count has to be right without having been followed from the start.
    count.Track(kRed);
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 60; ++i) {
            RandomStroke(canvas, rng);
            ASSERT_FLOAT_EQ(count.Ratio(kRed), BruteRatio(*tex, mask.get(), kRed)) << "round " << round << " stroke " << i;
        }
        EXPECT_FLOAT_EQ(count.Ratio(blue), BruteRatio(*tex, mask.get(), blue));
        EXPECT_GT(count.Ratio(kRed), 0.f);
        canvas.Clear();
        EXPECT_EQ(tex->Pixels(), initial);
        EXPECT_FLOAT_EQ(count.Ratio(kRed), BruteRatio(*tex, mask.get(), kRed));
        // The initial colour (20, 30, 40) is far from blue, so no texel can match after a clear.
        EXPECT_FLOAT_EQ(count.Ratio(blue), 0.f);
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, ColorCountProperty,
                         ::testing::Values(CountCase{1, false, false}, CountCase{2, true, false},
                                           CountCase{3, false, true}, CountCase{4, true, true},
                                           CountCase{5, true, false}, CountCase{6, false, false}),
                         [](const auto& i) {
                             return "Seed" + std::to_string(i.param.seed) + (i.param.countMask ? "_CountMask" : "") +
                                    (i.param.paintMask ? "_PaintMask" : "");
                         });

TEST(ColorCountTest, NewMaskAndUnreportedWritesRecount) {
    auto tex = std::make_shared<Texture>("t", 8, 8, glm::u8vec4(0, 0, 0, 255));
    PaintCanvas canvas(tex);
    ColorCount count(&canvas);
    // Paint the left half red.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 4; ++x) canvas.SetTexel(x, y, {255, 0, 0, 255});
    EXPECT_FLOAT_EQ(count.Ratio(kRed), 0.5f);
    auto left = std::make_shared<Texture>("m", 2, 1, glm::u8vec4(0));
    // The mask is 2 texels wide for 8 columns, so this one texel opens columns 0 to 3, the red
    // half. Its black colour does not matter, only its alpha.
    left->SetPixel(0, 0, {0, 0, 0, 255});
    count.SetMask(left);
    EXPECT_FLOAT_EQ(count.Ratio(kRed), 1.f);
    EXPECT_EQ(count.MaskedTexels(), 32);
    // The mask's own pixels changed: the new mask is counted.
    left->SetPixel(0, 0, {0, 0, 0, 0});
    left->SetPixel(1, 0, {0, 0, 0, 255});
    EXPECT_FLOAT_EQ(count.Ratio(kRed), 0.f);
    // A write past the canvas is noticed by the texture's version.
    tex->SetPixel(6, 6, {255, 0, 0, 255});
    // Texel (6, 6) lies in the right half that the mask now opens, so one of 32 counted texels is
    // red.
    EXPECT_FLOAT_EQ(count.Ratio(kRed), 1.f / 32.f);
    // An empty mask leaves nothing to count.
    count.SetMask(std::make_shared<Texture>());
    EXPECT_FLOAT_EQ(count.Ratio(kRed), 0.f);
}

TEST(PaintCanvasTest, MaskBlocksWhereAlphaIsZero) {
    auto tex = std::make_shared<Texture>("t", 32, 32, glm::u8vec4(0, 0, 0, 255));
    PaintCanvas canvas(tex);
    auto mask = std::make_shared<Texture>("m", 2, 1, glm::u8vec4(255));
    mask->SetPixel(0, 0, {255, 255, 255, 0});   // left half blocked
    canvas.SetMask(mask);
    // A radius of 6 around a line from x = 2 to 30 reaches both ends of row 16, so a black texel
    // there can only come from the mask.
    canvas.PaintLine({2.f, 16.f}, {30.f, 16.f}, Brush{6.f, {1, 1, 1, 1}, 1.f, 1.f});
    for (int x = 0; x < 32; ++x) {
        glm::u8vec4 p = tex->GetPixel(x, 16);
        // The edge is hard: column 15 stays black and column 16 gets full white, with no blending
        // between the two mask texels.
        if (x < 16) EXPECT_EQ(p, glm::u8vec4(0, 0, 0, 255)) << x;
        else EXPECT_EQ(p, glm::u8vec4(255, 255, 255, 255)) << x;
    }
    // Half alpha lets half the colour through.
    mask->Fill({255, 255, 255, 128});
    // Centred on texel (8, 8), which is still black, so white at 128 / 255 strength gives about
    // 128.
    canvas.PaintDisc({8.5f, 8.5f}, Brush{1.f, {1, 1, 1, 1}, 1.f, 1.f});
    EXPECT_NEAR(tex->GetPixel(8, 8).r, 128, 1);
}

TEST(PaintCanvasTest, DirtyRegionCoversOnlyThePaint) {
    auto tex = std::make_shared<Texture>("t", 64, 64, glm::u8vec4(0));
    PaintCanvas canvas(tex);
    // Read just before painting, so the region holds this disc alone: 10 - 3 to 10 + 3 across and
    // 20 - 3 to 20 + 3 down.
    std::uint64_t seen = tex->Version();
    canvas.PaintDisc({10.f, 20.f}, Brush{3.f, {1, 0, 0, 1}, 1.f, 1.f});
    const DirtyRect d = tex->ChangedSince(seen);
    EXPECT_EQ(d.x0, 7);
    EXPECT_EQ(d.x1, 13);
    EXPECT_EQ(d.y0, 17);
    EXPECT_EQ(d.y1, 23);
    // Repainting the same colour changes nothing and dirties nothing.
    seen = tex->Version();
    EXPECT_EQ(canvas.PaintDisc({10.f, 20.f}, Brush{3.f, {1, 0, 0, 1}, 1.f, 1.f}), 0);
    EXPECT_TRUE(tex->ChangedSince(seen).Empty());
}

TEST(PaintCanvasTest, SoftCoatsReachTheColourFromEitherSide) {
    auto tex = std::make_shared<Texture>("t", 4, 4, glm::u8vec4(255, 0, 128, 255));
    PaintCanvas canvas(tex);
    // Each coat closes 30 percent of the gap, and near the goal that is less than one 8-bit step.
    // Red comes from above and green from below, so rounding must not stall either short of its
    // end; blue is already at 0.5, stored as 128, and must not drift.
    for (int i = 0; i < 40; ++i) canvas.PaintDisc({2.f, 2.f}, Brush{1.f, {0.f, 1.f, 0.5f, 1.f}, 1.f, 0.3f});
    EXPECT_EQ(tex->GetPixel(1, 1), glm::u8vec4(0, 255, 128, 255));
}

}  // namespace
