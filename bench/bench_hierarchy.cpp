// Hierarchy bookkeeping: moving N children off one parent and back (what the tuft step does
// with its pixels), and N objects destroyed in one flush. The children are what a yarn pixel
// is: a transform and a few small components.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <vector>

#include "RepeatStats.h"
#include "engine/core/Runtime.h"

using namespace Engine;

namespace {

struct Look : Component {
    float colour[4] = {1, 1, 1, 1};
};
struct Tag : Component {
    int column = 0, row = 0;
};

SceneObject* MakePixel(SceneManager& s, SceneObject* parent, int i) {
    SceneObject* o = s.CreateObject("YarnPixel", parent);
    o->transform.SetLocalPosition({0.1f * (i % 100), 0.f, 0.1f * (i / 100)});
    o->AddComponent<Look>();
    o->AddComponent<Tag>();
    return o;
}

// Every child of one parent moves under another, keeping its world pose, and then back.
void BM_MoveChildrenOffAndBack(benchmark::State& state) {
    const int n = int(state.range(0));
    Runtime runtime;
    SceneManager& s = runtime.Scenes();
    SceneObject* a = s.CreateObject("Burlap");
    a->transform.SetLocalEulerAngles({-90.f, 0.f, 0.f});
    SceneObject* b = s.CreateObject("Pool");
    std::vector<SceneObject*> kids;
    for (int i = 0; i < n; ++i) kids.push_back(MakePixel(s, a, i));
    runtime.Tick(1.f / 60.f);
    for (auto _ : state) {
        for (SceneObject* k : kids) k->SetParent(b);
        for (SceneObject* k : kids) k->SetParent(a);
    }
    state.SetItemsProcessed(state.iterations() * n * 2);
}

// 1k and 10k children moved off and back in turn inside one loop, each on a runtime of its
// own, so a busy machine slows both alike; the ratio is what scales with the count.
// Timed by the thread's CPU clock: on a shared machine the wall clock counts the time
// others had the core.
void BM_MoveChildrenTenThousandVersusOneThousand(benchmark::State& state) {
    struct Side {
        Runtime runtime;
        SceneObject* a = nullptr;
        SceneObject* b = nullptr;
        std::vector<SceneObject*> kids;
        explicit Side(int n) {
            SceneManager& s = runtime.Scenes();
            a = s.CreateObject("Burlap");
            a->transform.SetLocalEulerAngles({-90.f, 0.f, 0.f});
            b = s.CreateObject("Pool");
            for (int i = 0; i < n; ++i) kids.push_back(MakePixel(s, a, i));
            runtime.Tick(1.f / 60.f);
        }
        double Move() {
            const double t0 = ThreadNs();
            for (SceneObject* k : kids) k->SetParent(b);
            for (SceneObject* k : kids) k->SetParent(a);
            return ThreadNs() - t0;
        }
    };
    Side small(1000), large(10000);
    double smallNs = 0, largeNs = 0;
    for (auto _ : state) {
        // Ten small rounds to one large, so both sides move as many children.
        for (int i = 0; i < 10; ++i) smallNs += small.Move();
        largeNs += large.Move();
    }
    state.counters["1k_us"] = smallNs / 10e3 / double(state.iterations());
    state.counters["10k_us"] = largeNs / 1e3 / double(state.iterations());
    state.counters["10k/1k"] = 10.0 * largeNs / smallNs;
}

// N children of one parent destroyed together and flushed, rebuilt untimed.
void BM_DestroyChildrenInOneFlush(benchmark::State& state) {
    const int n = int(state.range(0));
    Runtime runtime;
    SceneManager& s = runtime.Scenes();
    SceneObject* a = s.CreateObject("Burlap");
    std::vector<SceneObject*> kids(n);
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < n; ++i) kids[i] = MakePixel(s, a, i);
        runtime.Tick(1.f / 60.f);
        state.ResumeTiming();
        for (SceneObject* k : kids) k->Destroy();
        s.FlushDestroyed();
    }
    state.SetItemsProcessed(state.iterations() * n);
}

}  // namespace

BENCHMARK(BM_MoveChildrenTenThousandVersusOneThousand)
    ->Apply(MedianAndRange)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MoveChildrenOffAndBack)->Arg(1000)->Arg(10000)->ArgName("children")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DestroyChildrenInOneFlush)->Arg(1000)->Arg(10000)->ArgName("children")->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
