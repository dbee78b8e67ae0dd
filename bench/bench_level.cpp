// Frame cost of the level scene, headless: waiting for the first touch, and while the
// marker traces the first level's outline with finger 0 held (ink stamped on the burlap,
// the close-up camera following, the progress bar filling, praise floating up); each with
// 0, 1k and 10k yarn pixels from the level's pool lying on the burlap, as the tuft step
// leaves them.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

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
class Level {
public:
    explicit Level(int pixels) : data_(std::filesystem::temp_directory_path() / "kesto-bench-level") {
        std::filesystem::remove_all(data_);
        setenv("KESTO_DATA_DIR", data_.c_str(), 1);
        runtime_ = std::make_unique<Engine::Runtime>();
        platform_ = std::make_unique<Engine::HeadlessPlatform>(*runtime_);
        Kesto::Game::BootOrThrow(*runtime_, {Content(), Kesto::kMainGameScene});
        for (int i = 0; i < 600 && !Ready(); ++i) platform_->Frame();
        if (!Ready()) throw std::runtime_error("the level scene did not get ready");
        step_ = runtime_->Scenes().Find("DrawStep")->GetComponent<Kesto::Steps::DrawStep>();
        Spawn(pixels);
    }
    ~Level() {
        platform_.reset();
        runtime_.reset();
        std::filesystem::remove_all(data_);
    }

    void Frame() { platform_->Frame(); }
    // Holds finger 0 and waits until the marker is on the outline.
    void StartDrawing() {
        runtime_->Pointer().Down({540.f, 900.f});
        for (int i = 0; i < 120 && !Tracing(); ++i) platform_->Frame();
        if (!Tracing()) throw std::runtime_error("the marker did not start tracing");
    }
    bool Tracing() const { return step_->pen->PathTweener().IsActive(); }
    bool Drawing() const { return step_->pen->PathIndex() < static_cast<int>(step_->pen->Paths().size()); }

private:
    // Pixels in rows and columns on the cloth (local x and z, y = 0), then one frame so they
    // have all lived through their first frame.
    void Spawn(int pixels) {
        if (pixels == 0) return;
        Engine::SceneManager& s = runtime_->Scenes();
        auto* pool = s.Find("GeneralPool")->GetComponent<Engine::ObjectPool>();
        Engine::SceneObject* burlap = s.Find("Burlap");
        const int side = 100;
        for (int i = 0; i < pixels; ++i) {
            Engine::SceneObject& px = pool->Spawn("YarnPixel", burlap);
            px.transform.SetLocalPosition({-4.4f + 8.8f * (i % side) / side, 0.f, -4.4f + 8.8f * (i / side % side) / side});
        }
        platform_->Frame();
    }

    bool Ready() const {
        Kesto::UI::Hud* hud = Kesto::UI::CurrentHud();
        return hud && hud->tapAndHold->Object().ActiveSelf();
    }

    std::filesystem::path data_;
    std::unique_ptr<Engine::Runtime> runtime_;
    std::unique_ptr<Engine::HeadlessPlatform> platform_;
    Kesto::Steps::DrawStep* step_ = nullptr;
};

void BM_LevelFrameWaitingForTouch(benchmark::State& state) {
    Engine::Log::SetPrintLevel(Engine::LogLevel::Error);
    Level level(int(state.range(0)));
    for (auto _ : state) level.Frame();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LevelFrameWaitingForTouch)->Arg(0)->Arg(1000)->Arg(10000)->ArgName("pixels")->Unit(benchmark::kMicrosecond);

// One iteration is one frame of drawing; when the outline is done a fresh level is
// started outside the timing.
void BM_LevelFrameWhileDrawing(benchmark::State& state) {
    Engine::Log::SetPrintLevel(Engine::LogLevel::Error);
    const int pixels = int(state.range(0));
    auto level = std::make_unique<Level>(pixels);
    level->StartDrawing();
    long restarts = 0;
    for (auto _ : state) {
        level->Frame();
        if (!level->Drawing()) {
            state.PauseTiming();
            level.reset();
            level = std::make_unique<Level>(pixels);
            level->StartDrawing();
            ++restarts;
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["levels"] = static_cast<double>(restarts + 1);
}
BENCHMARK(BM_LevelFrameWhileDrawing)->Arg(0)->Arg(1000)->Arg(10000)->ArgName("pixels")->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
