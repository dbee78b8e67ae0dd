// Hierarchy bookkeeping: moving N children off one parent and back (what the tuft step does
// with its pixels), and N objects destroyed in one flush. The children are what a yarn pixel
// is: a transform and a few small components.
#include <benchmark/benchmark.h>

#include <vector>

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

BENCHMARK(BM_MoveChildrenOffAndBack)->Arg(1000)->Arg(10000)->ArgName("children")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DestroyChildrenInOneFlush)->Arg(1000)->Arg(10000)->ArgName("children")->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
