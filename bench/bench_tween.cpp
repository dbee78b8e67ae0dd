// Cost of one tween update per playing position tween of a scene object's transform, at 1k,
// 10k and 100k tweens: our runner, Debian's tweeny stepping the same values into the same
// transforms, and the simplest hand-rolled loop over plain arrays. Then world-space tweens
// of children of a turned parent beside the same tweens of root objects, each frame
// followed by reading every world matrix as the renderer does.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include <tweeny/tweeny.h>

#include "engine/core/Runtime.h"
#include "engine/tween/Tween.h"

using namespace Engine;

namespace {

constexpr float kDt = 0.016f;          // seconds per step (16 ms for tweeny)
constexpr float kDuration = 100000.f;  // long enough to keep playing through the run

struct World {
    std::unique_ptr<Runtime> runtime = std::make_unique<Runtime>();
    std::vector<Transform*> targets;
    std::vector<glm::vec3> from, to;

    // parented: every object is a child of one turned parent (the burlap's pose).
    explicit World(int n, bool parented = false) {
        targets.reserve(n);
        SceneObject* parent = nullptr;
        if (parented) {
            parent = runtime->Scenes().CreateObject("Burlap");
            parent->transform.SetLocalEulerAngles({-90.f, 0.f, 0.f});
            parent->transform.SetLocalPosition({0.f, 0.f, 0.1f});
        }
        for (int i = 0; i < n; ++i) {
            SceneObject* o = runtime->Scenes().CreateObject("t" + std::to_string(i), parent);
            glm::vec3 f(float(i % 97), float(i % 13), float(i % 7));
            o->transform.SetPosition(f);
            targets.push_back(&o->transform);
            from.push_back(f);
            to.push_back(f + glm::vec3(10.f, -5.f, 3.f));
        }
    }
};

void Report(benchmark::State& state, int n) {
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["ns_per_tween"] =
        benchmark::Counter(double(state.iterations()) * n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_Ours(benchmark::State& state) {
    const int n = int(state.range(0));
    World w(n);
    TweenRunner& runner = TweenRunner::Of(*w.runtime);
    for (int i = 0; i < n; ++i) runner.Move(*w.targets[i], w.to[i], kDuration);
    runner.Step(kDt);  // start them all
    for (auto _ : state) {
        runner.Step(kDt);
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(w.targets.back()->LocalPosition());
    Report(state, n);
}

void BM_Tweeny(benchmark::State& state) {
    const int n = int(state.range(0));
    World w(n);
    using T3 = tweeny::tween<float, float, float>;
    std::vector<T3> tweens;
    tweens.reserve(n);
    for (int i = 0; i < n; ++i)
        tweens.push_back(tweeny::from(w.from[i].x, w.from[i].y, w.from[i].z)
                             .to(w.to[i].x, w.to[i].y, w.to[i].z)
                             .during(static_cast<int>(kDuration * 1000.f))
                             .via(tweeny::easing::quadraticOut));
    for (auto _ : state) {
        for (int i = 0; i < n; ++i) {
            const auto& v = tweens[i].step(static_cast<int32_t>(kDt * 1000.f));
            w.targets[i]->SetPosition({v[0], v[1], v[2]});
        }
        benchmark::ClobberMemory();
    }
    Report(state, n);
}

void BM_HandRolled(benchmark::State& state) {
    const int n = int(state.range(0));
    World w(n);
    std::vector<float> elapsed(n, 0.f);
    for (auto _ : state) {
        for (int i = 0; i < n; ++i) {
            elapsed[i] += kDt;
            float t = std::min(elapsed[i] / kDuration, 1.f);
            float e = t * (2.f - t);
            w.targets[i]->SetPosition(w.from[i] + (w.to[i] - w.from[i]) * e);
        }
        benchmark::ClobberMemory();
    }
    Report(state, n);
}

// range(1): 1 = children of the turned parent, 0 = root objects.
void BM_WorldTweensReadEachFrame(benchmark::State& state) {
    const int n = int(state.range(0));
    World w(n, state.range(1) != 0);
    TweenRunner& runner = TweenRunner::Of(*w.runtime);
    for (int i = 0; i < n; ++i) runner.Move(*w.targets[i], w.to[i], kDuration);
    runner.Step(kDt);
    float sum = 0.f;
    for (auto _ : state) {
        runner.Step(kDt);
        for (Transform* t : w.targets) sum += t->LocalToWorld()[3][0];
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(sum);
    Report(state, n);
}

}  // namespace

BENCHMARK(BM_WorldTweensReadEachFrame)->ArgsProduct({{10000}, {0, 1}})->ArgNames({"tweens", "parented"});
BENCHMARK(BM_Ours)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK(BM_Tweeny)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK(BM_HandRolled)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK_MAIN();
