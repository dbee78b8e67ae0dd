// Cost of one firing of a signal to 1, 8 and 64 handlers beside two baselines: the plainest, a
// loop over a vector of the same std::function handlers, and the handler list the touch events
// used before, which copied its entries for every firing. Then one bus message to the same
// numbers of listeners, which adds the name lookup.
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <vector>

#include "engine/bus/MessageBus.h"
#include "engine/core/Runtime.h"
#include "engine/core/Signal.h"

using namespace Engine;

namespace {

void BM_PlainHandlerLoop(benchmark::State& state) {
    int hits = 0;
    std::vector<std::function<void(int)>> handlers(static_cast<size_t>(state.range(0)), [&hits](int v) { hits += v; });
    for (auto _ : state) {
        for (auto& h : handlers) h(1);
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PlainHandlerLoop)->Arg(1)->Arg(8)->Arg(64);

// The touch events' former list: a snapshot of shared entries per firing, ids to unsubscribe.
class SnapshotList {
public:
    int Subscribe(std::function<void(int)> fn) {
        auto e = std::make_shared<Entry>();
        e->id = nextId_++;
        e->fn = std::move(fn);
        entries_.push_back(std::move(e));
        return entries_.back()->id;
    }
    void Fire(int v) {
        if (entries_.empty()) return;
        std::vector<std::shared_ptr<Entry>> snapshot = entries_;
        for (auto& e : snapshot)
            if (e->alive) e->fn(v);
    }

private:
    struct Entry {
        int id = 0;
        std::function<void(int)> fn;
        bool alive = true;
    };
    std::vector<std::shared_ptr<Entry>> entries_;
    int nextId_ = 1;
};

void BM_SnapshotListFire(benchmark::State& state) {
    int hits = 0;
    SnapshotList list;
    for (int i = 0; i < state.range(0); ++i) list.Subscribe([&hits](int v) { hits += v; });
    for (auto _ : state) {
        list.Fire(1);
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SnapshotListFire)->Arg(1)->Arg(8)->Arg(64);

void BM_SignalFire(benchmark::State& state) {
    int hits = 0;
    Signal<int> signal;
    std::vector<Connection> held;
    for (int i = 0; i < state.range(0); ++i) held.push_back(signal.Listen([&hits](int v) { hits += v; }));
    for (auto _ : state) {
        signal.Fire(1);
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SignalFire)->Arg(1)->Arg(8)->Arg(64);

void BM_BusSend(benchmark::State& state) {
    auto runtime = std::make_unique<Runtime>();
    MessageBus& bus = MessageBus::Of(*runtime);
    int hits = 0;
    std::vector<Connection> held;
    for (int i = 0; i < state.range(0); ++i) held.push_back(bus.Listen("on_step", [&hits](Message&) { ++hits; }));
    for (const char* other : {"a", "b", "c", "d", "e", "f", "g", "h"}) held.push_back(bus.Listen(other, [](Message&) {}));
    for (auto _ : state) {
        bus.Send("on_step", 1);
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BusSend)->Arg(1)->Arg(8)->Arg(64);

}  // namespace

BENCHMARK_MAIN();
