// The tuft step's frame cost: the gun moving, punching and spawning yarn pieces, with 1k and
// 10k pieces already on the cloth (headless, side by side); the worst frame while the level
// with the most yarn is tufted whole; and in a window (offscreen GL) the CPU frame build and
// the draw calls with 10k pieces on the cloth.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include <time.h>

#include "engine/assets/ContentReader.h"
#include "engine/core/Log.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/platform/WindowPlatform.h"
#include "engine/pool/ObjectPool.h"
#include "engine/render/GlHeaders.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/ui/LayoutRect.h"
#include "game/Game.h"
#include "game/authoring/MainGameScene.h"
#include "game/core/GeneralPool.h"
#include "game/core/PlayerData.h"
#include "game/core/TuftRules.h"
#include "game/level/LevelManager.h"
#include "game/level/steps/TuftStep.h"
#include "game/tools/TuftGunTracer.h"
#include "game/tools/YarnPixel.h"
#include "game/ui/hud/GuiManager.h"

#include "scenarios/Tufting.h"

namespace {

using Bench::DataDir;
using Bench::Tufting;

struct HeadlessLevel {
    explicit HeadlessLevel(int level, int prefill) {
        platform = std::make_unique<Engine::HeadlessPlatform>(runtime);
        play.Boot(level);
        play.UntilPunching();
        play.Prefill(prefill);
    }
    DataDir data;
    Engine::Runtime runtime;
    std::unique_ptr<Engine::HeadlessPlatform> platform;
    Tufting play{runtime, [this] { platform->Frame(); }};
};

// One iteration is one frame of tufting the first level's long first path with `pieces`
// already on the cloth; when the paths run out a fresh level is set up outside the timing.
void BM_TuftFrame(benchmark::State& state) {
    Engine::Log::SetPrintLevel(Engine::LogLevel::Error);
    const int pieces = static_cast<int>(state.range(0));
    auto level = std::make_unique<HeadlessLevel>(0, pieces);
    const size_t start = level->play.Spawned();
    size_t laid = 0;
    for (auto _ : state) {
        level->play.Play();
        if (!level->play.Punching()) {
            state.PauseTiming();
            laid += level->play.Spawned() - start;
            level.reset();
            level = std::make_unique<HeadlessLevel>(0, pieces);
            state.ResumeTiming();
        }
    }
    laid += level->play.Spawned() - start;
    state.counters["laid_per_frame"] = static_cast<double>(laid) / static_cast<double>(state.iterations());
    state.SetLabel(std::to_string(pieces) + " on the cloth");
}
BENCHMARK(BM_TuftFrame)->Arg(1000)->Arg(10000)->ArgName("pieces")->Unit(benchmark::kMicrosecond);

// This thread's CPU time in milliseconds: a frame's own work, without the time the machine
// gave to others (a busy machine preempts for a whole 4 ms tick now and then).
double ThreadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) * 1e-6;
}

// The whole tuft step of the level with the most yarn (the eleventh: the longest paths and
// a reveal phase), frame by frame: the worst and the mean frame, in CPU time and wall time.
void BM_TuftWholeLevelWorstFrame(benchmark::State& state) {
    Engine::Log::SetPrintLevel(Engine::LogLevel::Error);
    constexpr int kLevel = 10;
    for (auto _ : state) {
        state.PauseTiming();
        HeadlessLevel level(kLevel, 0);
        double worstCpu = 0.0, worstWall = 0.0, total = 0.0;
        long frames = 0;
        state.ResumeTiming();
        while (!level.play.Done() && frames < 60 * 60 * 5) {
            const double c0 = ThreadCpuMs();
            const auto t0 = std::chrono::steady_clock::now();
            level.play.Play();
            const double wall = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            const double cpu = ThreadCpuMs() - c0;
            worstCpu = std::max(worstCpu, cpu);
            worstWall = std::max(worstWall, wall);
            total += cpu;
            ++frames;
        }
        state.counters["worst_frame_cpu_ms"] = worstCpu;
        state.counters["worst_frame_wall_ms"] = worstWall;
        state.counters["mean_frame_cpu_ms"] = total / static_cast<double>(std::max(1L, frames));
        state.counters["frames"] = static_cast<double>(frames);
        state.counters["pieces"] = static_cast<double>(level.play.Spawned());
    }
}
BENCHMARK(BM_TuftWholeLevelWorstFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

// In a window (offscreen GL): the renderer's CPU half for one frame of tufting with 10k pieces
// on the cloth in the level's yarns, and what it hands to GL.
// A hidden window (offscreen GL where there is no display) stepping 1/60 s a frame; nullptr,
// with the benchmark skipped, when no GL context can be had.
std::unique_ptr<Engine::WindowPlatform> BenchWindow(Engine::Runtime& runtime, benchmark::State& state) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    Engine::WindowOptions o;
    o.hidden = true;
    o.vsync = false;
    o.fixedStep = true;
    std::string error;
    auto window = Engine::WindowPlatform::Open(runtime, o, error);
    if (!window) state.SkipWithError(("no GL context: " + error).c_str());
    return window;
}

void BM_TuftWindowBuildFrame(benchmark::State& state) {
    Engine::Log::SetPrintLevel(Engine::LogLevel::Error);
    DataDir data;
    Engine::Runtime runtime;
    auto window = BenchWindow(runtime, state);
    if (!window) return;
    Tufting play(runtime, [&] { window->Frame(); });
    play.Boot(static_cast<int>(state.range(1)));
    play.UntilPunching();
    play.Prefill(static_cast<int>(state.range(0)));
    play.Play();
    Engine::Renderer& renderer = window->GetRenderer();
    for (auto _ : state) {
        state.PauseTiming();
        play.Play();   // a whole frame of play, drawn
        state.ResumeTiming();
        renderer.BuildFrame(540, 960);
    }
    renderer.Submit(540, 960);
    state.counters["draw_calls"] = renderer.Stats().drawCalls;
    state.counters["batches"] = renderer.Stats().batches;
    state.counters["instances"] = static_cast<double>(renderer.Stats().instances);
    state.counters["colours"] = play.Colors();
}
// The first level (one yarn) and the ninth (six yarns): one draw more per yarn.
BENCHMARK(BM_TuftWindowBuildFrame)
    ->Args({10000, 0})
    ->Args({10000, 8})
    ->ArgNames({"pieces", "level"})
    ->Iterations(200)
    ->Unit(benchmark::kMicrosecond);

// In a window (offscreen GL): whole frames of tufting the first level with 10k pieces on the
// cloth, drawn: the desktop's side of the browser's timed run (bench/web/TuftTiming.cpp).
void BM_TuftWindowFrame(benchmark::State& state) {
    Engine::Log::SetPrintLevel(Engine::LogLevel::Error);
    DataDir data;
    Engine::Runtime runtime;
    auto window = BenchWindow(runtime, state);
    if (!window) return;
    Tufting play(runtime, [&] { window->Frame(); });
    play.Boot(0);
    play.UntilPunching();
    play.Prefill(static_cast<int>(state.range(0)));
    for (int i = 0; i < 10; ++i) play.Play();
    // The main thread's own CPU time, as the browser's figure is: Mesa rasterises in threads
    // of its own, which a GPU would do instead.
    for (auto _ : state) {
        const double c0 = ThreadCpuMs();
        play.Play();
        state.SetIterationTime((ThreadCpuMs() - c0) * 1e-3);
    }
    state.counters["punching"] = play.Punching() ? 1 : 0;
}
BENCHMARK(BM_TuftWindowFrame)
    ->Arg(10000)
    ->ArgName("pieces")
    ->Iterations(120)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// The yarn piece as it was drawn before the strand: two rounded boxes (248 triangles), the
// fair baseline for the strand on the same pieces, in the same frames.
Engine::MeshPtr BoxedTuft() {
    static Engine::MeshPtr mesh = [] {
        auto m = std::make_shared<Engine::Mesh>("BoxedTuft");
        const glm::vec2 size = Kesto::Tools::kYarnPieceSize;
        m->Append(*Engine::Primitives::RoundedBox({size.x, 0.1f, size.y}, 0.04f, 2),
                  glm::translate(glm::mat4(1.f), {0.f, 0.05f, 0.f}));
        m->Append(*Engine::Primitives::RoundedBox({size.x * 0.82f, 0.06f, size.y * 1.08f}, 0.03f, 2),
                  glm::translate(glm::mat4(1.f), {0.f, 0.11f, 0.f}));
        return m;
    }();
    return mesh;
}

double WallMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// In a window (offscreen GL, 540 x 960): whole drawn frames of tufting the largest shipped
// level (the eleventh, six yarns), timed on the wall clock up to glFinish, since Mesa draws
// in threads of its own. Its own pile, laid whole along every path with every holder shown
// (pieces -1, the level at its busiest), or that many pieces strewn over the cloth (0: the
// frame's floor, what the scene costs without yarn). Every
// other frame the pieces wear the old boxed tuft instead of the strand, so both meshes see
// the same machine, pieces and play.
void BM_TuftWindowDrawnFrame(benchmark::State& state) {
    Engine::Log::SetPrintLevel(Engine::LogLevel::Error);
    constexpr int kLevel = 10;
    DataDir data;
    Engine::Runtime runtime;
    auto window = BenchWindow(runtime, state);
    if (!window) return;
    Tufting play(runtime, [&] {
        window->Frame();
        glFinish();
    });
    play.Boot(kLevel);
    play.UntilPunching();
    const int pieces = static_cast<int>(state.range(0));
    if (pieces < 0) {
        auto* step = runtime.Scenes().Find("TuftStep")->GetComponent<Kesto::Steps::TuftStep>();
        step->tuftGun->RestoreFinished();
    } else {
        play.Prefill(pieces);
    }
    std::vector<Engine::MeshRenderer*> yarn;
    for (YarnPixel* p : runtime.Scenes().FindComponents<YarnPixel>())
        if (p->Object().ActiveInHierarchy() && p->meshRenderer) yarn.push_back(p->meshRenderer);
    auto wear = [&](const Engine::MeshPtr& mesh) {
        for (Engine::MeshRenderer* r : yarn) r->mesh = mesh;
    };
    for (int i = 0; i < 10; ++i) play.Play();
    double strand = 0.0, boxed = 0.0;
    long strandTriangles = 0, boxedTriangles = 0, drawCalls = 0;
    const Engine::RenderStats& stats = window->GetRenderer().Stats();
    for (auto _ : state) {
        wear(YarnPixel::SharedMesh());
        double t0 = WallMs();
        play.Play();
        const double a = WallMs() - t0;
        strand += a;
        strandTriangles = stats.triangles;
        drawCalls = stats.drawCalls;
        wear(BoxedTuft());
        t0 = WallMs();
        play.Play();
        const double b = WallMs() - t0;
        boxed += b;
        boxedTriangles = stats.triangles;
        state.SetIterationTime(a * 1e-3);
    }
    wear(YarnPixel::SharedMesh());
    const double n = static_cast<double>(std::max<int64_t>(1, state.iterations()));
    state.counters["strand_ms"] = strand / n;
    state.counters["boxed_ms"] = boxed / n;
    state.counters["strand_per_boxed"] = strand / std::max(1e-9, boxed);
    state.counters["pieces_drawn"] = static_cast<double>(yarn.size());
    state.counters["tris_strand"] = static_cast<double>(strandTriangles);
    state.counters["tris_boxed"] = static_cast<double>(boxedTriangles);
    state.counters["tris_per_piece"] = static_cast<double>(YarnPixel::SharedMesh()->TriangleCount());
    state.counters["draw_calls"] = static_cast<double>(drawCalls);
    state.counters["colours"] = play.Colors();
}
BENCHMARK(BM_TuftWindowDrawnFrame)
    ->Arg(0)
    ->Arg(1000)
    ->Arg(-1)
    ->Arg(10000)
    ->ArgName("pieces")
    ->Iterations(30)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
