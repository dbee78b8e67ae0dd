// Colour-counter cost: one stamp with a counter watching the canvas (the counter's work
// scales with the stamp), beside recounting the whole canvas once (what a per-frame count
// would cost).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/paint/ColorCount.h"
#include "engine/paint/PaintCanvas.h"

using namespace Engine;

namespace {

const ColorTag kGlue{{1.f, 1.f, 1.f, 1.f}, 0.1f};

// The rug's shape: a centred disc covering most of the canvas.
TexturePtr ShapeMask(int size) {
    auto m = std::make_shared<Texture>("mask", size, size, glm::u8vec4(0));
    auto& px = m->MutablePixels();
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float dx = x + 0.5f - size / 2.f, dy = y + 0.5f - size / 2.f;
            if (dx * dx + dy * dy < size * size * 0.2f) px[(size_t(y) * size + x) * 4 + 3] = 255;
        }
    return m;
}

// A stroke as a tool draws it: each stamp half a radius on from the last, sweeping the
// canvas, in colours that take turns so every stamp really changes its texels.
struct Stroke {
    int size;
    float radius;
    float t = 0.f;
    int n = 0;
    glm::vec2 Next() {
        t += 0.5f * radius / size;
        ++n;
        float a = t * 6.2831853f;
        return {size * (0.5f + 0.4f * std::sin(a * 3.f)), size * (0.5f + 0.4f * std::sin(a * 2.f + 0.7f))};
    }
    glm::vec4 Color() const {
        static const glm::vec4 inks[] = {{1, 1, 1, 1}, {1, 0, 0, 1}, {0, 0, 1, 1}};
        return inks[n % 3];
    }
};

void Stamping(benchmark::State& state, bool counting) {
    const int size = int(state.range(0));
    const float radius = float(state.range(1));
    const float hardness = state.range(2) / 100.f;
    auto tex = std::make_shared<Texture>("layer", size, size, glm::u8vec4(0, 0, 0, 255));
    PaintCanvas canvas(tex);
    ColorCount count(counting ? &canvas : nullptr, ShapeMask(size));
    if (counting) count.Track(kGlue);
    Stroke stroke{size, radius};
    long texels = 0, stamps = 0;
    for (auto _ : state) {
        glm::vec2 at = stroke.Next();
        texels += canvas.PaintDisc(at, Brush{radius, stroke.Color(), hardness, 1.f});
        if (counting) benchmark::DoNotOptimize(count.Ratio(kGlue));
        ++stamps;
    }
    state.counters["texels/stamp"] = double(texels) / double(stamps);
}

// One frame's stamp with a counter watching, and reading the ratio.
void BM_StampWithCounter(benchmark::State& state) { Stamping(state, true); }
// The same stamp with nobody counting: the difference is the counter's share.
void BM_StampAlone(benchmark::State& state) { Stamping(state, false); }

// What a per-frame count would do: every texel compared with the tag and counted where the
// mask holds it, without a branch per texel (so the baseline is as fast as a recount can be).
double Recount(const std::uint8_t* p, const std::vector<std::uint8_t>& inMask, const ColorRange& range) {
    long hit = 0, in = 0;
    const size_t n = inMask.size();
    for (size_t k = 0; k < n; ++k) {
        const std::uint8_t* t = p + k * 4;
        const long m = inMask[k];
        const long match = (t[0] >= range.lo[0]) & (t[0] <= range.hi[0]) & (t[1] >= range.lo[1]) & (t[1] <= range.hi[1]) &
                           (t[2] >= range.lo[2]) & (t[2] <= range.hi[2]) & (t[3] >= range.lo[3]) & (t[3] <= range.hi[3]);
        in += m;
        hit += m & match;
    }
    return in ? double(hit) / double(in) : 0.0;
}

void BM_FullRecount(benchmark::State& state) {
    const int size = int(state.range(0));
    auto tex = std::make_shared<Texture>("layer", size, size, glm::u8vec4(0, 0, 0, 255));
    TexturePtr mask = ShapeMask(size);
    std::vector<std::uint8_t> inMask(size_t(size) * size);
    for (size_t k = 0; k < inMask.size(); ++k) inMask[k] = mask->Pixels()[k * 4 + 3] >= 128;
    const ColorRange range(kGlue);
    for (auto _ : state) benchmark::DoNotOptimize(Recount(tex->Pixels().data(), inMask, range));
}

// Both sides measured in turn inside one loop, so a busy machine slows them alike: per
// iteration 64 frames of one hard radius-32 stamp plus a ratio read, then one full recount.
void BM_FrameVersusRecount(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const int size = int(state.range(0));
    auto tex = std::make_shared<Texture>("layer", size, size, glm::u8vec4(0, 0, 0, 255));
    PaintCanvas canvas(tex);
    TexturePtr mask = ShapeMask(size);
    ColorCount count(&canvas, mask);
    count.Track(kGlue);
    std::vector<std::uint8_t> inMask(size_t(size) * size);
    for (size_t k = 0; k < inMask.size(); ++k) inMask[k] = mask->Pixels()[k * 4 + 3] >= 128;
    const ColorRange range(kGlue);
    Stroke stroke{size, 32.f};
    double frameNs = 0, recountNs = 0;
    long frames = 0, recounts = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        for (int f = 0; f < 64; ++f) {
            canvas.PaintDisc(stroke.Next(), Brush{32.f, stroke.Color(), 1.f, 1.f});
            benchmark::DoNotOptimize(count.Ratio(kGlue));
        }
        auto t1 = Clock::now();
        benchmark::DoNotOptimize(Recount(tex->Pixels().data(), inMask, range));
        auto t2 = Clock::now();
        frameNs += std::chrono::duration<double, std::nano>(t1 - t0).count();
        recountNs += std::chrono::duration<double, std::nano>(t2 - t1).count();
        frames += 64;
        ++recounts;
    }
    state.counters["frame_ns"] = frameNs / double(frames);
    state.counters["recount_ns"] = recountNs / double(recounts);
    state.counters["recount/frame"] = (recountNs / double(recounts)) / (frameNs / double(frames));
}

// A soft brush beside a hard one of the same size, in turn inside one loop: per iteration
// 16 stamps of each on its own canvas, each with a counter watching. wide 0 keeps both to
// the four-texel lanes every processor has.
void BM_SoftVersusHard(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const int size = int(state.range(0));
    const float radius = float(state.range(1));
    const float hardness = state.range(2) / 100.f;
    if (state.range(3) && !PaintCanvas::HasWideLanes()) {
        state.SkipWithError("no wide lanes here");
        return;
    }
    PaintCanvas::UseWideLanes(state.range(3) != 0);
    TexturePtr mask = ShapeMask(size);
    auto hardTex = std::make_shared<Texture>("hard", size, size, glm::u8vec4(0, 0, 0, 255));
    auto softTex = std::make_shared<Texture>("soft", size, size, glm::u8vec4(0, 0, 0, 255));
    PaintCanvas hard(hardTex), soft(softTex);
    ColorCount hardCount(&hard, mask), softCount(&soft, mask);
    hardCount.Track(kGlue);
    softCount.Track(kGlue);
    Stroke hardStroke{size, radius}, softStroke{size, radius};
    double hardNs = 0, softNs = 0;
    long stamps = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        for (int i = 0; i < 16; ++i) {
            hard.PaintDisc(hardStroke.Next(), Brush{radius, hardStroke.Color(), 1.f, 1.f});
            benchmark::DoNotOptimize(hardCount.Ratio(kGlue));
        }
        auto t1 = Clock::now();
        for (int i = 0; i < 16; ++i) {
            soft.PaintDisc(softStroke.Next(), Brush{radius, softStroke.Color(), hardness, 1.f});
            benchmark::DoNotOptimize(softCount.Ratio(kGlue));
        }
        auto t2 = Clock::now();
        hardNs += std::chrono::duration<double, std::nano>(t1 - t0).count();
        softNs += std::chrono::duration<double, std::nano>(t2 - t1).count();
        stamps += 16;
    }
    state.counters["hard_ns"] = hardNs / double(stamps);
    state.counters["soft_ns"] = softNs / double(stamps);
    state.counters["soft/hard"] = softNs / hardNs;
    PaintCanvas::UseWideLanes(true);
}

}  // namespace

BENCHMARK(BM_SoftVersusHard)
    ->ArgsProduct({{1024}, {64}, {70}, {0, 1}})
    ->Args({1024, 32, 70, 1})
    ->Args({1024, 64, 0, 1})
    ->ArgNames({"size", "radius", "hardness%", "wide"});
BENCHMARK(BM_FrameVersusRecount)->Arg(512)->Arg(1024)->Arg(2048)->ArgName("size");
BENCHMARK(BM_StampWithCounter)
    ->ArgsProduct({{512, 1024, 2048}, {16, 32, 64}, {100, 70}})
    ->ArgNames({"size", "radius", "hardness%"});
BENCHMARK(BM_StampAlone)->ArgsProduct({{512, 1024, 2048}, {32}, {100, 70}})->ArgNames({"size", "radius", "hardness%"});
BENCHMARK(BM_FullRecount)->Arg(512)->Arg(1024)->Arg(2048)->ArgName("size");
BENCHMARK_MAIN();
