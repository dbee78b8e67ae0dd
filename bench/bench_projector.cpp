// Projector redraw cost on the level's projection layer (512² over a 10-unit cloth, the
// picture 4.5 units either side of the middle): a change of a few of the picture's texels
// redrawn in part beside the same change redrawn whole, and an outline (clear but for its
// line) drawn beside an opaque picture of the same size.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/paint/PaintCanvas.h"
#include "engine/paint/PaintSurface.h"
#include "engine/paint/PaintableTexture.h"
#include "engine/paint/Projector.h"

using namespace Engine;

namespace {

using Clock = std::chrono::steady_clock;

double Ns(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::nano>(b - a).count(); }

// A picture of size², clear but for a soft ring of the given width in texels (a level's
// outline), or opaque all over.
TexturePtr Picture(int size, float lineWidth, bool opaque) {
    auto p = std::make_shared<Texture>("picture", size, size, glm::u8vec4(0));
    auto& px = p->MutablePixels();
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float d = std::hypot(x + 0.5f - size / 2.f, y + 0.5f - size / 2.f);
            const float a = opaque ? 1.f : std::clamp(1.f - std::abs(d - size * 0.38f) / lineWidth, 0.f, 1.f);
            std::uint8_t* t = &px[(size_t(y) * size + x) * 4];
            t[0] = 30;
            t[1] = std::uint8_t(x * 255 / size);
            t[2] = 120;
            t[3] = std::uint8_t(a * 255.f);
        }
    return p;
}

struct Projection {
    std::unique_ptr<Runtime> runtime = std::make_unique<Runtime>();
    Projector* projector = nullptr;
    TexturePtr picture;

    explicit Projection(TexturePtr p) : picture(std::move(p)) {
        SceneObject* burlap = runtime->Scenes().CreateObject("Burlap");
        burlap->transform.SetLocalEulerAngles({-90.f, 0.f, 0.f});
        auto* layer = burlap->AddComponent<PaintableTexture>();
        layer->SetBlank(512, 512);
        auto* surface = burlap->AddComponent<PaintSurface>();
        surface->size = {10.f, 10.f};
        SceneObject* o = runtime->Scenes().CreateObject("Projector");
        o->transform.SetPosition({0.f, 0.f, -1.f});
        projector = o->AddComponent<Projector>();
        projector->target = surface;
        projector->radius = 4.5f;
        projector->opacity = 0.6f;
        projector->SetTexture(picture);
        projector->Refresh();
    }
};

// Per iteration, on each of two equal projections in turn: a dab of the given radius on the
// picture's line, then the projector's refresh (in part) or a whole redraw. Also a refresh
// with nothing changed.
void BM_LocalChangeVersusWhole(benchmark::State& state) {
    const int size = int(state.range(0));
    const float dab = float(state.range(1));
    Projection part(Picture(size, size / 64.f, false)), whole(Picture(size, size / 64.f, false));
    PaintCanvas partPen(part.picture), wholePen(whole.picture);
    double partNs = 0, wholeNs = 0, idleNs = 0;
    long n = 0;
    for (auto _ : state) {
        const float a = float(n) * 0.37f;
        const glm::vec2 at{size * (0.5f + 0.38f * std::cos(a)), size * (0.5f + 0.38f * std::sin(a))};
        const Brush brush{dab, n % 2 ? glm::vec4(1.f, 0.f, 0.f, 1.f) : glm::vec4(0.f, 0.f, 1.f, 1.f), 1.f, 1.f};
        auto t0 = Clock::now();
        partPen.PaintDisc(at, brush);
        part.projector->Refresh();
        auto t1 = Clock::now();
        wholePen.PaintDisc(at, brush);
        whole.projector->Redraw();
        auto t2 = Clock::now();
        part.projector->Refresh();
        auto t3 = Clock::now();
        partNs += Ns(t0, t1);
        wholeNs += Ns(t1, t2);
        idleNs += Ns(t2, t3);
        ++n;
    }
    state.counters["part_ns"] = partNs / double(n);
    state.counters["whole_ns"] = wholeNs / double(n);
    state.counters["unchanged_ns"] = idleNs / double(n);
    state.counters["whole/part"] = wholeNs / partNs;
}

// Whole redraws of an outline beside the same of an opaque picture, in turn.
void BM_OutlineVersusOpaque(benchmark::State& state) {
    const int size = int(state.range(0));
    Projection outline(Picture(size, size / 64.f, false)), opaque(Picture(size, 0.f, true));
    double outlineNs = 0, opaqueNs = 0;
    long n = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        outline.projector->Redraw();
        auto t1 = Clock::now();
        opaque.projector->Redraw();
        auto t2 = Clock::now();
        outlineNs += Ns(t0, t1);
        opaqueNs += Ns(t1, t2);
        ++n;
    }
    state.counters["outline_ns"] = outlineNs / double(n);
    state.counters["opaque_ns"] = opaqueNs / double(n);
    state.counters["outline/opaque"] = outlineNs / opaqueNs;
}

}  // namespace

BENCHMARK(BM_LocalChangeVersusWhole)->Args({512, 2})->Args({512, 8})->Args({256, 2})->ArgNames({"picture", "dab"});
BENCHMARK(BM_OutlineVersusOpaque)->Arg(256)->Arg(512)->ArgName("picture");
BENCHMARK_MAIN();
