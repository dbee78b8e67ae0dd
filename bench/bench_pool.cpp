// Pool spawn + despawn of a pooled scene object beside creating and destroying the
// same object. The object is what a yarn pixel is: a transform and two small components.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "RepeatStats.h"
#include "engine/core/Runtime.h"
#include "engine/pool/ObjectPool.h"
#include "engine/pool/PoolListener.h"
#include "engine/pool/PoolRegistry.h"

using namespace Engine;

namespace {

struct Look : Component {
    float colour[4] = {1, 1, 1, 1};
};
struct Pixel : Component, PoolListener {
    int spawns = 0;
    void OnSpawned() override { ++spawns; }
};

SceneObject* MakePixel(SceneManager& s, SceneObject* parent) {
    SceneObject* o = s.CreateObject("YarnPixel", parent);
    o->transform.SetLocalScale({1.5f, 1.f, 1.5f});
    o->AddComponent<Look>();
    o->AddComponent<Pixel>();
    return o;
}

struct World {
    Runtime runtime;
    SceneObject* burlap = nullptr;
    ObjectPool* pool = nullptr;
    World() {
        runtime.Scenes().Register("Bench", [this](SceneManager& s) {
            burlap = s.CreateObject("Burlap");
            auto* root = s.CreateObject("GeneralPool");
            pool = root->AddComponent<ObjectPool>();
            pool->SetPoolName("General");
            pool->AddEntry("YarnPixel", MakePixel);
        });
        runtime.Scenes().LoadNow("Bench");
    }
    // The game runs frames while objects are out; a frame also clears the engine's
    // per-frame lists (start queue, holes in the update list). Big batches get an untimed
    // frame between taking and giving back; single objects one every 64 rounds.
    void Frame(benchmark::State& state, size_t batch, int64_t& rounds, bool middle) {
        if (middle != (batch >= 100)) return;
        if (!middle && ++rounds % 64 != 0) return;
        state.PauseTiming();
        runtime.Tick(1.f / 60.f);
        state.ResumeTiming();
    }
};

// range(0): objects taken before any is given back; range(1): 1 = the caller parents
// the object under the burlap (the pool moves it home on despawn), 0 = it stays under
// the pool's root, as GeneralPool.Spawn hands it out.
void BM_PoolSpawnDespawn(benchmark::State& state) {
    World w;
    const auto batch = static_cast<size_t>(state.range(0));
    SceneObject* parent = state.range(1) ? w.burlap : nullptr;
    std::vector<SceneObject*> out(batch);
    // Warm: every instance exists and has lived through a frame, as a reused pixel has.
    for (size_t i = 0; i < batch; ++i) out[i] = &w.pool->Spawn("YarnPixel", parent);
    w.runtime.Tick(1.f / 60.f);
    w.pool->DespawnAll();
    int64_t rounds = 0;
    for (auto _ : state) {
        for (size_t i = 0; i < batch; ++i) out[i] = &w.pool->Spawn("YarnPixel", parent, glm::vec3(0.33f * i, 0, 0));
        w.Frame(state, batch, rounds, true);
        for (size_t i = 0; i < batch; ++i) w.pool->Despawn(*out[i]);
        w.Frame(state, batch, rounds, false);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * batch));
}

void BM_CreateDestroy(benchmark::State& state) {
    World w;
    SceneManager& s = w.runtime.Scenes();
    const auto batch = static_cast<size_t>(state.range(0));
    SceneObject* parent = state.range(1) ? w.burlap : &w.pool->Object();
    std::vector<SceneObject*> out(batch);
    int64_t rounds = 0;
    for (auto _ : state) {
        for (size_t i = 0; i < batch; ++i) {
            auto scope = s.Build();
            out[i] = MakePixel(s, parent);
            out[i]->transform.SetPosition({0.33f * i, 0, 0});
        }
        w.Frame(state, batch, rounds, true);
        for (size_t i = 0; i < batch; ++i) out[i]->Destroy();
        s.FlushDestroyed();
        w.Frame(state, batch, rounds, false);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * batch));
}

// Both sides in turn inside one loop, each on a world of its own, so a busy machine slows
// them alike. Per iteration: for one object, 64 rounds of taking it and giving it back on
// each side, timed together, then an untimed frame; for more, one round on each side with
// an untimed frame between taking and giving back.
void BM_PoolVersusCreate(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const auto batch = static_cast<size_t>(state.range(0));
    const int rounds = batch == 1 ? 64 : 1;
    World pooled, built;
    SceneObject* poolParent = state.range(1) ? pooled.burlap : nullptr;
    SceneObject* builtParent = state.range(1) ? built.burlap : &built.pool->Object();
    SceneManager& s = built.runtime.Scenes();
    std::vector<SceneObject*> out(batch);
    for (size_t i = 0; i < batch; ++i) out[i] = &pooled.pool->Spawn("YarnPixel", poolParent);
    pooled.runtime.Tick(1.f / 60.f);
    pooled.pool->DespawnAll();
    auto take = [&] {
        for (size_t i = 0; i < batch; ++i) out[i] = &pooled.pool->Spawn("YarnPixel", poolParent, glm::vec3(0.33f * i, 0, 0));
    };
    auto giveBack = [&] {
        for (size_t i = 0; i < batch; ++i) pooled.pool->Despawn(*out[i]);
    };
    auto create = [&] {
        for (size_t i = 0; i < batch; ++i) {
            auto scope = s.Build();
            out[i] = MakePixel(s, builtParent);
            out[i]->transform.SetPosition({0.33f * i, 0, 0});
        }
    };
    auto destroy = [&] {
        for (size_t i = 0; i < batch; ++i) out[i]->Destroy();
        s.FlushDestroyed();
    };
    // Runs make and unmake rounds times and returns the time spent in them, the frames aside.
    auto side = [&](Runtime& runtime, auto& make, auto& unmake) {
        auto ns = [](Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::nano>(b - a).count(); };
        double spent = 0;
        if (rounds > 1) {
            auto t0 = Clock::now();
            for (int r = 0; r < rounds; ++r) {
                make();
                unmake();
            }
            spent = ns(t0, Clock::now());
        } else {
            auto t0 = Clock::now();
            make();
            auto t1 = Clock::now();
            runtime.Tick(1.f / 60.f);
            auto t2 = Clock::now();
            unmake();
            spent = ns(t0, t1) + ns(t2, Clock::now());
        }
        runtime.Tick(1.f / 60.f);
        return spent;
    };
    double poolNs = 0, createNs = 0;
    for (auto _ : state) {
        poolNs += side(pooled.runtime, take, giveBack);
        createNs += side(built.runtime, create, destroy);
    }
    const double objects = double(state.iterations()) * rounds * double(batch);
    state.counters["pool_ns"] = poolNs / objects;
    state.counters["create_ns"] = createNs / objects;
    state.counters["pool/create"] = poolNs / createNs;
}

}  // namespace

BENCHMARK(BM_PoolVersusCreate)
    ->ArgsProduct({{1, 1000}, {0, 1}})
    ->ArgNames({"objects", "underBurlap"})
    ->Apply(MedianAndRange);
BENCHMARK(BM_PoolSpawnDespawn)->ArgsProduct({{1, 1000}, {0, 1}});
BENCHMARK(BM_CreateDestroy)->ArgsProduct({{1, 1000}, {0, 1}});
BENCHMARK_MAIN();
