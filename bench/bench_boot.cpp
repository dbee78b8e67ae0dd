// Start-up cost: reading the shipped catalogues (with every picture, material and clip
// they name) and the director's boot up to the hub.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "engine/assets/ContentReader.h"
#include "engine/platform/HeadlessPlatform.h"
#include "game/Game.h"
#include "engine/core/Log.h"
#include "game/core/GameContent.h"

namespace {

std::filesystem::path Content() {
    if (const char* c = std::getenv("KESTO_CONTENT_DIR")) return c;
    return Engine::ContentReader::DefaultRoot();
}

void BM_ReadCatalogues(benchmark::State& state) {
    Engine::Log::SetPrintLevel(Engine::LogLevel::Error);
    for (auto _ : state) {
        Engine::Runtime runtime;
        Engine::ContentReader reader(Content());
        Kesto::GameContent content(runtime);
        content.Load(reader);
        benchmark::DoNotOptimize(content.levels.get());
    }
}
BENCHMARK(BM_ReadCatalogues)->Unit(benchmark::kMillisecond);

void BM_BootToHub(benchmark::State& state) {
    const auto data = std::filesystem::temp_directory_path() / "kesto-bench-boot";
    setenv("KESTO_DATA_DIR", data.c_str(), 1);
    for (auto _ : state) {
        std::filesystem::remove_all(data);
        Engine::Runtime runtime;
        Engine::HeadlessPlatform platform(runtime);
        Kesto::Game::BootOrThrow(runtime, {Content(), ""});
        platform.Run(2);
        benchmark::DoNotOptimize(runtime.Scenes().CurrentName().size());
    }
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_BootToHub)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
