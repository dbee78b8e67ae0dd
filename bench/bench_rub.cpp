// Frame cost of the level scene, headless, while the player rubs a free tool over the rug:
// gluing (the brush's stamp on the glue layer, the glue counter, the bar) and shaving (the
// shaver's stamp on the shaved layer, its counter, the colour read under it and the fluff it
// tints). Each at the shipped sizes of the painted layers and at twice them, side by side in
// one run; the finger rubs in wide zigzags, and the painted layer is wiped outside the timing
// whenever it is mostly covered, so every frame paints fresh texels as a real rub does.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "ScratchFolder.h"
#include "engine/assets/ContentReader.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/paint/PaintableTexture.h"
#include "engine/platform/HeadlessPlatform.h"
#include "game/Game.h"
#include "game/authoring/MainGameScene.h"
#include "game/level/LevelManager.h"
#include "game/level/steps/BrushStep.h"
#include "game/level/steps/ShaveStep.h"

namespace {

std::filesystem::path Content() {
    if (const char* c = std::getenv("KESTO_CONTENT_DIR")) return c;
    return Engine::ContentReader::DefaultRoot();
}

enum Tool { kBrush, kShaver };

// The first level from its gluing or shaving step, the tool in the player's hand.
class Rub {
public:
    Rub(Tool tool, int scale) : tool_(tool) {
        setenv("KESTO_DATA_DIR", data_.Path().c_str(), 1);
        runtime_ = std::make_unique<Engine::Runtime>();
        platform_ = std::make_unique<Engine::HeadlessPlatform>(*runtime_);
        Kesto::Game::BootOrThrow(*runtime_, {Content(), Kesto::kMainGameScene});
        Engine::SceneManager& s = runtime_->Scenes();
        for (int i = 0; i < 10 && s.CurrentName() != Kesto::kMainGameScene; ++i) platform_->Frame();
        const char* stepName = tool == kBrush ? "BrushStep" : "ShaveStep";
        Engine::SceneObject* steps = s.Find("LevelManager/Steps");
        for (size_t i = 0; i < steps->ChildCount(); ++i)
            if (steps->Child(i)->Name() == stepName) Kesto::LevelManager::Instance()->firstStepIndex = static_cast<int>(i);
        Engine::SceneObject* step = s.Find(std::string("LevelManager/Steps/") + stepName);
        Engine::SceneObject* hint = s.Find("InfinityAndFinger");
        for (int i = 0; i < 600 && !hint->ActiveSelf(); ++i) platform_->Frame();
        if (!hint->ActiveSelf()) throw std::runtime_error("the tool did not get ready");
        if (tool == kBrush) {
            auto* brush = step->GetComponent<Kesto::Steps::BrushStep>();
            brush->minRatioToComplete = 2.f;   // rubs for ever
            layer_ = Kesto::LevelManager::Instance()->WoodFrame()->glueCounter->Target();
            count_ = [brush] { return Kesto::LevelManager::Instance()->WoodFrame()->CheckGlueRatio(); };
        } else {
            auto* shave = step->GetComponent<Kesto::Steps::ShaveStep>();
            shave->minRatioToComplete = 2.f;
            layer_ = shave->colorCounter->Target();
            count_ = [shave] { return shave->colorCounter->Ratio(shave->cutOutColor); };
        }
        if (scale != 1) {
            const int size = layer_->Canvas().Width() * scale;
            layer_->SetBlank(size, size);
        }
        runtime_->Pointer().Down(finger_);
        platform_->Frame();
    }
    ~Rub() {
        platform_.reset();
        runtime_.reset();
    }

    // One frame of rubbing: the finger sweeps 1000 px across and back every second, creeping
    // up and down the rug every ten.
    void Frame() {
        ++frame_;
        const auto tri = [](float t) { t -= std::floor(t); return t < 0.5f ? 2.f * t : 2.f - 2.f * t; };
        finger_ = {40.f + 1000.f * tri(frame_ / 60.f), 450.f + 1000.f * tri(frame_ / 600.f)};
        runtime_->Pointer().Move(finger_);
        platform_->Frame();
    }
    float Covered() { return count_(); }
    void Wipe() { layer_->Clear(); }
    int LayerSize() { return layer_->Canvas().Width(); }

private:
    Tool tool_;
    ScratchFolder data_;
    std::unique_ptr<Engine::Runtime> runtime_;
    std::unique_ptr<Engine::HeadlessPlatform> platform_;
    Engine::PaintableTexture* layer_ = nullptr;
    std::function<float()> count_;
    glm::vec2 finger_{540.f, 900.f};
    int frame_ = 0;
};

void RubFrames(benchmark::State& state, Tool tool) {
    Engine::Log::SetPrintLevel(Engine::LogLevel::Error);
    Rub rub(tool, static_cast<int>(state.range(0)));
    long wipes = 0;
    for (auto _ : state) {
        rub.Frame();
        if (rub.Covered() > 0.6f) {
            state.PauseTiming();
            rub.Wipe();
            ++wipes;
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["texels"] = rub.LayerSize();
    state.counters["wipes"] = static_cast<double>(wipes);
}

void BM_LevelFrameWhileGluing(benchmark::State& state) { RubFrames(state, kBrush); }
void BM_LevelFrameWhileShaving(benchmark::State& state) { RubFrames(state, kShaver); }
BENCHMARK(BM_LevelFrameWhileGluing)->Arg(1)->Arg(2)->ArgName("scale")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LevelFrameWhileShaving)->Arg(1)->Arg(2)->ArgName("scale")->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
