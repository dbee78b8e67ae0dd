// The lane kernels checked texel for texel against the scalar coat they stand in for.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/paint/PaintCanvas.h"
#include "engine/paint/PaintInk.h"
#include "engine/paint/PaintLanes.h"
#include "support/XorShift.h"

using namespace Engine;

namespace {

namespace Lanes = Engine::PaintLanes;

std::uint32_t OpaqueTexel(std::uint32_t rgb) { return rgb | 0xff000000u; }

// Channels are levels from 0 to 255, not 0 to 1, which is what PaintInk::Of is given; the disc
// test scales its colours by 255 for the same reason.
const glm::vec4 kInks[] = {{0, 0, 0, 255}, {255, 255, 255, 255}, {255, 0, 0, 255}, {12.4f, 200.6f, 99.5f, 255},
                           {1, 254, 128, 255}};

// Every strength in 256ths the kernels can be handed, the firm threshold (8) from both sides,
// and the ends.
std::vector<float> Strengths() {
    std::vector<float> s;
    // Steps of an eighth from 0 to 256 inclusive, 2049 values in all; the extra ones below sit
    // closer to the threshold and to the halves than that step allows.
    for (int k = 0; k <= 256 * 8; ++k) s.push_back(k / 8.f);
    for (float v : {7.99f, 8.f, 8.01f, 0.49f, 0.5f, 0.51f, 255.49f, 255.5f, 255.51f}) s.push_back(v);
    return s;
}

// One strength is spread over four lanes, so a call checks four texels at that strength. The
// 16-byte memcpy needs four texels to read, but no alignment.
std::vector<std::uint32_t> MixOpaque4(const std::uint32_t* texels, float s, const PaintInk& ink) {
    Lanes::Ints<4> before;
    std::memcpy(&before, texels, 16);
    const Lanes::Bytes<4> inkBytes = Lanes::Bytes<4>(Lanes::Splat<4>(std::int32_t(ink.packed)));
    const Lanes::Ints<4> after =
        Lanes::Ints<4>(Lanes::MixOpaque<4>(Lanes::Bytes<4>(before), inkBytes, Lanes::WeightsOf<4>(Lanes::Splat<4>(s))));
    std::vector<std::uint32_t> out(4);
    std::memcpy(out.data(), &after, 16);
    return out;
}

#if defined(__x86_64__) || defined(__i386__)
// Only this function is built for AVX2, so the rest of the test can run on processors without it;
// call it only after HasWideLanes has said yes. Both texels and out must have room for eight.
__attribute__((target("avx2"))) void MixOpaque8(const std::uint32_t* texels, float s, const PaintInk& ink,
                                               std::uint32_t* out) {
    Lanes::Ints<8> before;
    std::memcpy(&before, texels, 32);
    const Lanes::Bytes<8> inkBytes = Lanes::Bytes<8>(Lanes::Splat<8>(std::int32_t(ink.packed)));
    const Lanes::Ints<8> after =
        Lanes::Ints<8>(Lanes::MixOpaque<8>(Lanes::Bytes<8>(before), inkBytes, Lanes::WeightsOf<8>(Lanes::Splat<8>(s))));
    std::memcpy(out, &after, 32);
}
#endif

// The opaque lane blend gives every channel the scalar coat gives it: each level below, each
// ink, each strength, four and (where the processor has them) eight texels at a time.
TEST(PaintLanesTest, OpaqueBlendIsTheScalarCoat) {
    const std::vector<float> strengths = Strengths();
    const bool wide = PaintCanvas::HasWideLanes();
    for (const glm::vec4& c : kInks) {
        const PaintInk ink = PaintInk::Of(c);
        for (int level = 0; level < 256; level += 8) {
            // Eight texels whose channels cover levels level .. level + 7, in a different order each.
            std::uint32_t texels[8];
            for (int k = 0; k < 8; ++k) {
                const std::uint32_t v = std::uint32_t(level + k);
                // Each channel gets the eight levels once over the eight texels: rising, falling,
                // and in steps of 3 modulo 8, which visits all eight since 3 and 8 share no
                // factor. With level 8 and k = 1 the bytes are 9, 14 and 11, giving 0xff0b0e09.
                // The last start, 248, ends at 255.
                texels[k] = OpaqueTexel(v | std::uint32_t(level + 7 - k) << 8 | std::uint32_t(level + (k * 3) % 8) << 16);
            }
            int bad = 0;
            for (float s : strengths) {
                std::uint32_t got[8];
                for (int half = 0; half < 2; ++half) {
                    const std::vector<std::uint32_t> four = MixOpaque4(texels + 4 * half, s, ink);
                    std::copy(four.begin(), four.end(), got + 4 * half);
                }
                for (int k = 0; k < 8; ++k) {
                    // The kernels take strength in 256ths and Coat takes it from 0 to 1.
                    // Multiplying by 1/256 is exact in a float, so both sides see the same
                    // strength: 8 becomes 0.03125.
                    const std::uint32_t want = ink.Coat(texels[k], s * (1.f / 256.f));
                    // Every mismatch is counted but only the first five of a group are printed,
                    // shared between the four-lane and eight-lane checks.
                    if (got[k] != want && bad++ < 5)
                        ADD_FAILURE() << "four lanes, texel 0x" << std::hex << texels[k] << " strength " << std::dec
                                      << s << ": 0x" << std::hex << got[k] << " for 0x" << want;
                }
#if defined(__x86_64__) || defined(__i386__)
                if (!wide) continue;
                MixOpaque8(texels, s, ink, got);
                for (int k = 0; k < 8; ++k) {
                    const std::uint32_t want = ink.Coat(texels[k], s * (1.f / 256.f));
                    if (got[k] != want && bad++ < 5)
                        ADD_FAILURE() << "eight lanes, texel 0x" << std::hex << texels[k] << " strength "
                                      << std::dec << s << ": 0x" << std::hex << got[k] << " for 0x" << want;
                }
#endif
            }
            ASSERT_EQ(bad, 0) << "ink " << c.r << "," << c.g << "," << c.b << " levels from " << level;
        }
    }
}

// A span of opaque and see-through texels at mixed strengths comes out texel for texel as
// the scalar coat, at every length (whole fours and the rest), and counts what changed.
TEST(PaintLanesTest, SpansAreTheScalarCoat) {
    Testing::XorShift rng{12345};
    // From an empty span, which must change nothing and return 0, up to 23, which is two eights
    // and seven over, or five fours and three over.
    for (int count = 0; count <= 23; ++count)
        for (int round = 0; round < 40; ++round) {
            // The 5 is the number of entries in kInks and must change with it.
            const PaintInk ink = PaintInk::Of(kInks[rng.Next() % 5]);
            std::vector<std::uint32_t> texels(static_cast<size_t>(count));
            std::vector<float> a(static_cast<size_t>(count));
            const bool seeThrough = round % 2 == 1;
            for (int k = 0; k < count; ++k) {
                const std::uint32_t rgb = rng.Next() & 0xffffffu;
                // In odd rounds about a third of the texels get an alpha of 0 to 254, never 255,
                // so opaque and see-through texels can meet within one group of four.
                texels[size_t(k)] = seeThrough && rng.Next() % 3 == 0 ? rgb | (rng.Next() % 255) << 24 : OpaqueTexel(rgb);
                const std::uint32_t pick = rng.Next() % 8;
                // Strengths here run from 0 to 1. Three of eight picks are fixed at nothing, full
                // and 1/32, which is the firm threshold of 8 in 256ths.
                a[size_t(k)] = pick == 0 ? 0.f : pick == 1 ? 1.f : pick == 2 ? 1.f / 32.f : rng.Unit();
            }
            std::vector<std::uint32_t> want(texels.size());
            int changed = 0;
            for (int k = 0; k < count; ++k) {
                want[size_t(k)] = ink.Coat(texels[size_t(k)], a[size_t(k)]);
                changed += want[size_t(k)] != texels[size_t(k)];
            }
            // BlendSpan works in place, so it gets a copy; texels stays as the input for the fill
            // below.
            std::vector<std::uint32_t> got = texels;
            const int n = Lanes::BlendSpan(reinterpret_cast<std::uint8_t*>(got.data()), a.data(), count, ink);
            ASSERT_EQ(got, want) << count << " texels, round " << round;
            EXPECT_EQ(n, changed) << count << " texels, round " << round;

            std::vector<std::uint32_t> filled = texels;
            const int f = Lanes::FillSpan(reinterpret_cast<std::uint8_t*>(filled.data()), count, ink.packed);
            EXPECT_EQ(filled, std::vector<std::uint32_t>(size_t(count), ink.packed));
            EXPECT_EQ(f, int(std::count_if(texels.begin(), texels.end(), [&](std::uint32_t t) { return t != ink.packed; })));
        }
}

// A soft disc, masked or not, on opaque and see-through texels, in four lanes and in eight:
// each texel as the scalar coat leaves it at the brush's strength there (full in the hard
// core, a smooth step down to nothing at the rim).
TEST(PaintLanesTest, DiscIsTheScalarCoatTexelByTexel) {
    struct Case {
        float radius, hardness, opacity;
        glm::vec2 center;
        glm::vec4 color;
        bool masked, seeThrough;
    };
    // The fourth disc crosses two edges of the layer, the fifth covers it entirely. The last has
    // radius 0.3, raised to 0.5 in the reference: centred on texel (11, 12) it gives that texel
    // distance 0 and full strength, while the neighbours at distance 1 clamp to 0, so exactly one
    // texel is painted.
    const Case cases[] = {
        {9.3f, 0.4f, 1.f, {20.3f, 19.6f}, {1, 0, 0, 1}, false, false},
        {9.3f, 0.4f, 1.f, {20.3f, 19.6f}, {1, 0, 0, 1}, true, false},
        {14.f, 0.f, 0.6f, {18.f, 21.5f}, {0.2f, 0.7f, 0.9f, 0.8f}, false, true},
        {6.6f, 0.9f, 0.3f, {3.2f, 36.7f}, {1, 1, 1, 1}, true, true},
        {30.f, 0.5f, 1.f, {20.f, 20.f}, {0, 0, 0, 1}, false, false},
        {0.3f, 0.f, 1.f, {11.5f, 12.5f}, {0, 1, 0, 1}, false, false},
    };
    // The mask below has the same size as the layer, so mask texel (x, y) belongs to layer texel
    // (x, y) and the reference can read it directly.
    const int w = 41, h = 39;
    for (bool wide : {false, true}) {
        PaintCanvas::UseWideLanes(wide);
        for (const Case& c : cases) {
            auto tex = std::make_shared<Texture>("layer", w, h, glm::u8vec4(20, 40, 60, 255));
            // Seeded anew for each case, so both lane widths start from the same layer.
            Testing::XorShift rng{7};
            if (c.seeThrough)
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x)
                        if (rng.Next() % 4 == 0) tex->SetPixel(x, y, {200, 100, 50, std::uint8_t(rng.Next() % 255)});
            auto mask = std::make_shared<Texture>("mask", w, h, glm::u8vec4(0));
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) mask->SetPixel(x, y, {0, 0, 0, std::uint8_t((x * 7 + y * 3) % 256)});
            const std::vector<std::uint8_t> before = tex->Pixels();
            PaintCanvas canvas(tex);
            if (c.masked) canvas.SetMask(mask);
            const int n = canvas.PaintDisc(c.center, Brush{c.radius, c.color, c.hardness, c.opacity});

            const PaintInk ink = PaintInk::Of(glm::clamp(c.color, 0.f, 1.f) * 255.f);
            const float r = std::max(c.radius, 0.5f), inner = r * c.hardness;
            // The large value replaces a division by zero at hardness 1, turning the falloff into
            // a hard step.
            const float invSpan = r > inner ? 1.f / (r - inner) : 1e30f;
            // The colour's alpha scales the strength along with the opacity: 0.6 and 0.8 make 0.48
            // in the third case.
            const float base = c.opacity * c.color.a;
            int changed = 0, bad = 0;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const float dx = x + 0.5f - c.center.x, dy = y + 0.5f - c.center.y;
                    const float t = std::clamp((r - std::sqrt(dx * dx + dy * dy)) * invSpan, 0.f, 1.f);
                    float a = t * t * (3.f - 2.f * t) * base;
                    if (c.masked) a *= mask->GetPixel(x, y).a * (1.f / 255.f);
                    std::uint32_t old, got;
                    std::memcpy(&old, before.data() + (size_t(y) * w + x) * 4, 4);
                    std::memcpy(&got, tex->Pixels().data() + (size_t(y) * w + x) * 4, 4);
                    const std::uint32_t want = ink.Coat(old, a);
                    // Counted from the expected texels, so the returned count is checked
                    // independently of what was painted.
                    changed += want != old;
                    if (got != want && bad++ < 5)
                        ADD_FAILURE() << (wide ? "wide" : "narrow") << " radius " << c.radius << " texel " << x << ","
                                      << y << ": 0x" << std::hex << got << " for 0x" << want;
                }
            EXPECT_EQ(bad, 0) << (wide ? "wide" : "narrow") << " radius " << c.radius;
            EXPECT_EQ(n, changed) << (wide ? "wide" : "narrow") << " radius " << c.radius;
        }
    }
    PaintCanvas::UseWideLanes(true);
}

}  // namespace
