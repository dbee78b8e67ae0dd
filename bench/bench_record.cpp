// The player record as its readers get it: a load of the record held in memory, side by side
// with the parse of the stored value that every load made before the record was held (the
// same reader, checks and all), for a new player's record and for one with a full inventory.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "ScratchFolder.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/save/SaveStore.h"
#include "game/core/Inventory.h"
#include "game/core/PlayerData.h"

namespace {

// A runtime over a data folder of its own, its record with `entries` inventory entries.
class Record {
public:
    explicit Record(int entries) {
        setenv("KESTO_DATA_DIR", data_.Path().c_str(), 1);
        runtime_ = std::make_unique<Engine::Runtime>();
        Kesto::PlayerData d = Kesto::PlayerData::Load();
        const char* types[] = {"GUN", "SCISSORS", "SHAVER", "TABLE"};
        for (int i = 0; i < entries; ++i) d.AddToInventories(Kesto::Inventory::Create(i / 4, types[i % 4], "LEVEL"));
        d.Save(false);
    }
    ~Record() { runtime_.reset(); }
    Engine::SaveStore& Store() { return runtime_->Service<Engine::SaveStore>(); }

private:
    ScratchFolder data_;
    std::unique_ptr<Engine::Runtime> runtime_;
};

void BM_RecordLoadHeld(benchmark::State& state) {
    Engine::Log::SetPrintLevel(Engine::LogLevel::Error);
    Record r(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(Kesto::PlayerData::Load());
}
BENCHMARK(BM_RecordLoadHeld)->Arg(0)->Arg(24);

void BM_RecordLoadParsed(benchmark::State& state) {
    Engine::Log::SetPrintLevel(Engine::LogLevel::Error);
    Record r(static_cast<int>(state.range(0)));
    Engine::SaveStore& store = r.Store();
    for (auto _ : state) benchmark::DoNotOptimize(Kesto::PlayerData::ReadStored(store));
}
BENCHMARK(BM_RecordLoadParsed)->Arg(0)->Arg(24);

}  // namespace

BENCHMARK_MAIN();
