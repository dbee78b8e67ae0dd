// Start-up cost: reading the shipped catalogues (with every picture, material and clip
// they name) and the director's boot up to the hub; then the boot to the hub with 12 and
// with 24 levels of generated content side by side, time and the heap it leaves in use.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "Generate.h"
#include "ScratchFolder.h"
#include "engine/assets/ContentReader.h"
#include "engine/platform/HeadlessPlatform.h"
#include "game/Game.h"
#include "engine/core/Log.h"
#include "game/core/GameContent.h"

namespace {

namespace fs = std::filesystem;

fs::path Content() {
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

void BootToHub(const fs::path& content) {
    Engine::Runtime runtime;
    Engine::HeadlessPlatform platform(runtime);
    Kesto::Game::BootOrThrow(runtime, {content, ""});
    platform.Run(2);
    benchmark::DoNotOptimize(runtime.Scenes().CurrentName().size());
}

void BM_BootToHub(benchmark::State& state) {
    ScratchFolder scratch;
    const fs::path data = scratch.Path() / "data";
    setenv("KESTO_DATA_DIR", data.c_str(), 1);
    for (auto _ : state) {
        fs::remove_all(data);
        BootToHub(Content());
    }
}
BENCHMARK(BM_BootToHub)->Unit(benchmark::kMillisecond);

// Content generated from the shipped designs, each design used levels / 12 times over. The
// music is the shipped render: booting never renders it, and a machine without `make
// content`'s synthesiser can still make the levels.
const fs::path& Generated(int levels) {
    static std::map<int, std::unique_ptr<ScratchFolder>> folders;
    static std::map<int, fs::path> made;
    auto it = made.find(levels);
    if (it != made.end()) return it->second;
    const fs::path root = (folders[levels] = std::make_unique<ScratchFolder>())->Path();
    const fs::path designs = root / "designs", content = root / "content";
    fs::create_directories(designs);
    std::vector<fs::path> shipped;
    for (const auto& e : fs::directory_iterator(fs::path(KESTO_SOURCE_DIR) / "contentgen/designs"))
        if (e.path().extension() == ".json") shipped.push_back(e.path());
    std::sort(shipped.begin(), shipped.end());
    for (int i = 0; i < levels; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "%02d_%s", i + 1,
                      shipped[size_t(i) % shipped.size()].filename().string().substr(3).c_str());
        fs::copy_file(shipped[size_t(i) % shipped.size()], designs / name);
    }
    ContentGen::SoundOptions sound;
    sound.render = false;
    sound.previous = Content().string();
    ContentGen::GenerateAll(designs.string(), content.string(), sound);
    return made[levels] = content;
}

// The heap in use after the boot has reached the hub, with the runtime still up.
size_t HeapAfterBoot(const fs::path& content, size_t& bootHeap) {
    Engine::Runtime runtime;
    Engine::HeadlessPlatform platform(runtime);
    const size_t before = mallinfo2().uordblks;
    Kesto::Game::BootOrThrow(runtime, {content, ""});
    platform.Run(2);
    bootHeap = mallinfo2().uordblks - before;
    return bootHeap;
}

void BM_BootToHubWithLevels(benchmark::State& state) {
    Engine::Log::SetPrintLevel(Engine::LogLevel::Error);
    const fs::path& content = Generated(int(state.range(0)));
    ScratchFolder scratch;
    const fs::path data = scratch.Path() / "data";
    setenv("KESTO_DATA_DIR", data.c_str(), 1);
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(data);
        state.ResumeTiming();
        BootToHub(content);
    }
    fs::remove_all(data);
    size_t heap = 0;
    HeapAfterBoot(content, heap);
    state.counters["boot_heap_MB"] = double(heap) / (1 << 20);
}
BENCHMARK(BM_BootToHubWithLevels)->Arg(12)->Arg(24)->ArgName("levels")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
