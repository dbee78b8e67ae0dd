// Frame cost of the level scene, headless, with 1k and 10k yarn pixels from the level's pool
// lying on the burlap, as the tuft step leaves them: waiting for the first touch, and while
// the marker traces the first level's outline with finger 0 held (ink stamped on the burlap,
// the close-up camera following, the progress bar filling, praise floating up).
//
// Both counts run on one game, side by side: stretches of frames at 1k or 10k, the other 9k
// spawned or destroyed between them (untimed), so a busy machine slows both alike. The
// counters are the medians of the stretches' frame costs and their ratio. Timed by the
// thread's CPU clock: on a shared machine the wall clock counts the time others had the core.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <random>
#include <vector>

#include "ScratchFolder.h"
#include "RepeatStats.h"

#include "engine/assets/ContentReader.h"
#include "engine/core/Log.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/pool/ObjectPool.h"
#include "game/Game.h"
#include "game/authoring/MainGameScene.h"
#include "game/level/steps/DrawStep.h"
#include "game/ui/hud/GuiManager.h"

namespace {

std::filesystem::path Content() {
    if (const char* c = std::getenv("KESTO_CONTENT_DIR")) return c;
    return Engine::ContentReader::DefaultRoot();
}

// A game booted straight into the level scene, its draw step waiting for the first touch.
// Only one lives at a time: the game's singletons are per process.
class Level {
public:
    explicit Level(int pixels) {
        setenv("KESTO_DATA_DIR", data_.Path().c_str(), 1);
        runtime_ = std::make_unique<Engine::Runtime>();
        platform_ = std::make_unique<Engine::HeadlessPlatform>(*runtime_);
        Kesto::Game::BootOrThrow(*runtime_, {Content(), Kesto::kMainGameScene});
        for (int i = 0; i < 600 && !Ready(); ++i) platform_->Frame();
        if (!Ready()) throw std::runtime_error("the level scene did not get ready");
        step_ = runtime_->Scenes().Find("DrawStep")->GetComponent<Kesto::Steps::DrawStep>();
        SetPixels(pixels);
    }
    ~Level() {
        platform_.reset();
        runtime_.reset();
    }

    // Spawns or destroys pixels until `count` lie on the cloth, in rows and columns (local x
    // and z, y = 0), then runs one frame so the new ones have lived through their first frame
    // and the destroyed ones are gone.
    void SetPixels(int count) {
        Engine::SceneManager& s = runtime_->Scenes();
        auto* pool = s.Find("GeneralPool")->GetComponent<Engine::ObjectPool>();
        Engine::SceneObject* burlap = s.Find("Burlap");
        const int side = 100;
        while (int(pixels_.size()) < count) {
            const int i = int(pixels_.size());
            Engine::SceneObject& px = pool->Spawn("YarnPixel", burlap);
            px.transform.SetLocalPosition({-4.4f + 8.8f * (i % side) / side, 0.f, -4.4f + 8.8f * (i / side % side) / side});
            pixels_.push_back(&px);
        }
        for (; int(pixels_.size()) > count; pixels_.pop_back()) pixels_.back()->Destroy();
        platform_->Frame();
    }

    // Holds finger 0 and waits until the marker is on the outline.
    void StartDrawing() {
        runtime_->Pointer().Down({540.f, 900.f});
        for (int i = 0; i < 120 && !Tracing(); ++i) platform_->Frame();
        if (!Tracing()) throw std::runtime_error("the marker did not start tracing");
        drawing_ = true;
    }
    // Runs up to `frames` frames (drawing: fewer once the outline is done) and returns how
    // many ran and their thread CPU time in ns. Out of line, so a profiler can collect just
    // these frames (callgrind --toggle-collect).
    struct Stretch {
        int frames = 0;
        double ns = 0.0;
    };
    [[gnu::noinline]] Stretch Frames(int frames) {
        Stretch s;
        const double t0 = ThreadNs();
        for (; s.frames < frames && (!drawing_ || Drawing()); ++s.frames) platform_->Frame();
        s.ns = ThreadNs() - t0;
        return s;
    }
    bool Tracing() const { return step_->pen->PathTweener().IsActive(); }
    bool Drawing() const { return step_->pen->PathIndex() < static_cast<int>(step_->pen->Paths().size()); }
    int Pixels() const { return int(pixels_.size()); }

private:
    bool Ready() const {
        Kesto::UI::Hud* hud = Kesto::UI::CurrentHud();
        return hud && hud->tapAndHold->Object().ActiveSelf();
    }

    ScratchFolder data_;
    std::unique_ptr<Engine::Runtime> runtime_;
    std::unique_ptr<Engine::HeadlessPlatform> platform_;
    Kesto::Steps::DrawStep* step_ = nullptr;
    bool drawing_ = false;
    std::vector<Engine::SceneObject*> pixels_;
};

constexpr int kSmall = 1000;
constexpr int kLarge = 10000;
constexpr int kStretch = 32;   // frames per stretch
constexpr int kWarmUp = 8;     // untimed frames after a change of count

// One iteration is one stretch at a count drawn at random (a fixed seed), so both counts
// meet every moment of the level alike (praise floating up, the camera settling) rather than
// in lockstep with it. Drawing: when the outline is done, a fresh level is started untimed.
void BM_LevelFrame10kVersus1k(benchmark::State& state) {
    Engine::Log::SetPrintLevel(Engine::LogLevel::Error);
    const bool drawing = state.range(0) != 0;
    auto start = [drawing](int pixels) {
        auto level = std::make_unique<Level>(pixels);
        if (drawing) level->StartDrawing();
        return level;
    };
    std::mt19937 coin(7);
    auto pick = [&coin] { return coin() & 1 ? kLarge : kSmall; };
    auto level = start(pick());
    std::vector<double> small, large;
    long levels = 1;
    for (auto _ : state) {
        const Level::Stretch run = level->Frames(kStretch);
        if (run.frames > 0) (level->Pixels() == kLarge ? large : small).push_back(run.ns / run.frames);
        state.SetIterationTime(run.ns * 1e-9);
        if (drawing && !level->Drawing()) {
            level.reset();
            level = start(pick());
            ++levels;
        } else if (const int next = pick(); next != level->Pixels()) {
            level->SetPixels(next);
            level->Frames(kWarmUp);   // the caches settle after thousands of objects came or went
        }
    }
    state.counters["1k_us"] = Median(small) / 1e3;
    state.counters["10k_us"] = Median(large) / 1e3;
    state.counters["10k/1k"] = Median(large) / Median(small);
    if (drawing) state.counters["levels"] = double(levels);
}
BENCHMARK(BM_LevelFrame10kVersus1k)
    ->ArgName("drawing")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(600)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
