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

#include <time.h>

#include "engine/assets/ContentReader.h"
#include "engine/core/Log.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/platform/WindowPlatform.h"
#include "engine/pool/ObjectPool.h"
#include "engine/render/Renderer.h"
#include "engine/ui/LayoutRect.h"
#include "game/Game.h"
#include "game/authoring/MainGameScene.h"
#include "game/core/PlayerData.h"
#include "game/level/LevelManager.h"
#include "game/level/steps/TuftStep.h"
#include "game/tools/GeneralPool.h"
#include "game/tools/YarnPixel.h"
#include "game/ui/hud/GuiManager.h"

namespace {

std::filesystem::path Content() {
    if (const char* c = std::getenv("KESTO_CONTENT_DIR")) return c;
    return Engine::ContentReader::DefaultRoot();
}

constexpr glm::vec2 kFrame{540.f, 1000.f};   // a screen point on the frame, clear of the panel

// A game in the level scene on `level`, driven like a player to the tuft step: hold through the
// outline, tap the yarn the selector points at, hold on the frame. `frame` runs one frame.
class Tufting {
public:
    Tufting(Engine::Runtime& runtime, std::function<void()> frame) : runtime_(runtime), frame_(std::move(frame)) {}

    void Boot(int level) {
        Kesto::PlayerData data = Kesto::PlayerData::Load();
        data.Level = level;
        data.MaxLevelUnlocked = std::max(data.MaxLevelUnlocked, level + 1);
        data.Save(false);
        Kesto::Game::BootOrThrow(runtime_, {Content(), Kesto::kMainGameScene});
        Until([&] { return Kesto::UI::CurrentHud() && Kesto::UI::CurrentHud()->tapAndHold->Object().ActiveSelf(); }, 600);
        step_ = runtime_.Scenes().Find("TuftStep")->GetComponent<Kesto::Steps::TuftStep>();
        Hold(true);
        Until([&] { return step_->Object().ActiveSelf(); }, 60 * 60);
        Hold(false);
    }
    // One frame of play: a tap on the yarn the selector points at (finger off, down on the
    // button, up), otherwise the finger held on the frame.
    void Play() {
        switch (tap_) {
        case 0:
            if (Highlighted()) {
                Hold(false);
                tap_ = 1;
            } else {
                Hold(true);
            }
            break;
        case 1: {
            const auto c = Highlighted() ? Highlighted()->Object().GetComponent<Engine::LayoutRect>()->WorldCorners()
                                         : std::array<glm::vec3, 4>{};
            tapAt_ = {(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
            runtime_.Pointer().Down(tapAt_);
            tap_ = 2;
            break;
        }
        case 2:
            runtime_.Pointer().Up(tapAt_);
            tap_ = 3;
            break;
        default:
            tap_ = 0;
            break;
        }
        frame_();
    }
    // Plays until the gun punches (the first colour picked and the gun on its path).
    void UntilPunching() {
        for (int i = 0; i < 600 && !Punching(); ++i) Play();
        if (!Punching()) throw std::runtime_error("the gun did not start tufting");
    }
    bool Punching() const { return step_->tuftGun->IsPunching() && step_->tuftGun->PixelsHolderIndex() < 0; }
    bool Done() const { return !step_->Object().ActiveSelf() || !step_->yarnSelector->Object().ActiveSelf(); }
    // Yarn pieces laid as if tufted before: on the cloth in the level's colours.
    void Prefill(int pieces) {
        GeneralPool* pool = GeneralPool::Instance();
        Engine::Transform& burlap = Kesto::LevelManager::Instance()->WoodFrame()->Burlap()->GetTransform();
        const auto& materials = step_->tuftGun->PixelMaterials();
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> at(-4.4f, 4.4f), turn(0.f, 180.f);
        for (int i = 0; i < pieces; ++i) {
            Engine::Transform& t = pool->Spawn(GeneralPool::YarnPixel);
            t.SetParent(&burlap, false);
            t.SetLocalPosition({at(rng), 0.f, at(rng)});
            t.SetLocalEulerAngles({0.f, turn(rng), 0.f});
            t.SetLocalScale({1.5f, 1.f, 1.5f});
            t.Object().GetComponent<YarnPixel>()->Material(materials[static_cast<size_t>(i) % materials.size()]);
        }
    }
    size_t Spawned() const { return GeneralPool::Instance()->Pool()->SpawnedCount(); }
    int Colors() const { return static_cast<int>(Kesto::LevelManager::Instance()->LevelDetail().Colors().size()); }

private:
    void Hold(bool down) {
        if (down == held_) return;
        if (down) runtime_.Pointer().Down(kFrame);
        else runtime_.Pointer().Up(kFrame);
        held_ = down;
    }
    void Until(const std::function<bool()>& done, int frames) {
        for (int i = 0; i < frames && !done(); ++i) frame_();
        if (!done()) throw std::runtime_error("the level did not get there");
    }
    Kesto::UI::YarnButton* Highlighted() const {
        for (auto* b : step_->yarnSelector->YarnButtons())
            if (b->finger->ActiveSelf()) return b;
        return nullptr;
    }

    Engine::Runtime& runtime_;
    std::function<void()> frame_;
    Kesto::Steps::TuftStep* step_ = nullptr;
    bool held_ = false;
    int tap_ = 0;
    glm::vec2 tapAt_{0.f};
};

// A fresh data folder and runtime per level played.
struct DataDir {
    DataDir() : path(std::filesystem::temp_directory_path() / "kesto-bench-tuft") {
        std::filesystem::remove_all(path);
        setenv("KESTO_DATA_DIR", path.c_str(), 1);
    }
    ~DataDir() { std::filesystem::remove_all(path); }
    std::filesystem::path path;
};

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
// on the cloth, and what it hands to GL.
void BM_TuftWindowBuildFrame(benchmark::State& state) {
    Engine::Log::SetPrintLevel(Engine::LogLevel::Error);
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    DataDir data;
    Engine::Runtime runtime;
    Engine::WindowOptions o;
    o.hidden = true;
    o.vsync = false;
    o.fixedStep = true;
    std::string error;
    auto window = Engine::WindowPlatform::Open(runtime, o, error);
    if (!window) {
        state.SkipWithError(("no GL context: " + error).c_str());
        return;
    }
    Tufting play(runtime, [&] { window->Frame(); });
    play.Boot(0);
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
BENCHMARK(BM_TuftWindowBuildFrame)->Arg(10000)->ArgName("pieces")->Iterations(200)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
