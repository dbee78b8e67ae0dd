// The hub's popups, headless, over the shipped catalogue: a frame with every popup closed
// and one with the shop open side by side (the shop lays out and draws its slots), opening
// and closing the shop (every slot of its grids rewritten from the player record), and,
// as the baseline that opening avoids, making the table grid's slots anew from the pool's
// template and throwing them away.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "ScratchFolder.h"
#include "engine/assets/ContentReader.h"
#include "engine/core/Log.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/pool/ObjectPool.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiCanvas.h"
#include "game/Game.h"
#include "game/authoring/PopupAuthoring.h"
#include "game/core/GeneralPool.h"
#include "game/ui/popups/PopupForShop.h"
#include "game/ui/popups/PopupsHolder.h"
#include "game/ui/popups/ShopGridView.h"

namespace {

std::filesystem::path Content() {
    if (const char* c = std::getenv("KESTO_CONTENT_DIR")) return c;
    return Engine::ContentReader::DefaultRoot();
}

// The popups as the hub holds them, over the general pool with the slot templates.
class Popups {
public:
    Popups() {
        setenv("KESTO_DATA_DIR", data_.Path().c_str(), 1);
        runtime_ = std::make_unique<Engine::Runtime>();
        platform_ = std::make_unique<Engine::HeadlessPlatform>(*runtime_);
        runtime_->Scenes().Register("Popups", [this](Engine::SceneManager& s) {
            auto build = s.Build();
            Engine::SceneObject* poolObject = s.CreateObject("GeneralPool");
            pool = poolObject->AddComponent<Engine::ObjectPool>();
            pool->SetPoolName("GeneralPool");
            Kesto::PopupAuthoring::AddSlotEntries(*pool);
            poolObject->AddComponent<GeneralPool>()->pool = pool;
            Engine::SceneObject* canvas = s.CreateObject("Canvas");
            canvas->AddComponent<Engine::LayoutRect>();
            canvas->AddComponent<Engine::UiCanvas>();
            holder = Kesto::PopupAuthoring::BuildPopups(s, canvas);
        });
        Kesto::Game::BootOrThrow(*runtime_, {Content(), "Popups"});
        for (int i = 0; i < 10 && runtime_->Scenes().CurrentName() != "Popups"; ++i) Frame();
        holder->Initialize();
        Frame();
    }
    ~Popups() {
        platform_.reset();
        runtime_.reset();
    }
    void Frame() { platform_->Frame(); }
    // The touch guard's tap: the popup in front closes at once.
    void CloseFront() { holder->touchGuard->Click(); }
    Kesto::UI::ShopGridView* Tables() {
        return holder->popupRefsDict.at("POPUP_SHOP")->Object().GetComponent<Kesto::UI::PopupForShop>()->gridViews[0];
    }

    Engine::ObjectPool* pool = nullptr;
    Kesto::UI::PopupsHolder* holder = nullptr;

private:
    ScratchFolder data_;
    std::unique_ptr<Engine::Runtime> runtime_;
    std::unique_ptr<Engine::HeadlessPlatform> platform_;
};

void BM_HubFrameWithPopupsClosed(benchmark::State& state) {
    Engine::Log::SetPrintLevel(Engine::LogLevel::Error);
    Popups p;
    for (auto _ : state) p.Frame();
}
BENCHMARK(BM_HubFrameWithPopupsClosed)->Unit(benchmark::kMicrosecond);

void BM_HubFrameWithTheShopOpen(benchmark::State& state) {
    Engine::Log::SetPrintLevel(Engine::LogLevel::Error);
    Popups p;
    p.holder->Show("Shop");
    p.Frame();
    for (auto _ : state) p.Frame();
}
BENCHMARK(BM_HubFrameWithTheShopOpen)->Unit(benchmark::kMicrosecond);

// One iteration: open (WillOpen rewrites every slot), one frame, close, one frame.
void BM_OpenAndCloseTheShop(benchmark::State& state) {
    Engine::Log::SetPrintLevel(Engine::LogLevel::Error);
    Popups p;
    for (auto _ : state) {
        p.holder->Show("Shop");
        p.Frame();
        p.CloseFront();
        p.Frame();
    }
}
BENCHMARK(BM_OpenAndCloseTheShop)->Unit(benchmark::kMicrosecond);

// One iteration: the table grid's slots made anew (a template build each, not a free
// instance) under the grid and destroyed again, with the same two frames.
void BM_MakeTheTableSlotsAnew(benchmark::State& state) {
    Engine::Log::SetPrintLevel(Engine::LogLevel::Error);
    Popups p;
    Kesto::UI::ShopGridView* grid = p.Tables();
    const size_t count = grid->slots.size();
    const std::string entry = grid->slotAssetName;
    std::vector<Engine::SceneObject*> made;
    for (auto _ : state) {
        for (size_t i = 0; i < count; ++i) made.push_back(&p.pool->Spawn(entry, &grid->gridLayoutGroup->Object()));
        p.Frame();
        for (Engine::SceneObject* o : made) o->Destroy();
        made.clear();
        p.Frame();
    }
    state.counters["slots"] = static_cast<double>(count);
}
BENCHMARK(BM_MakeTheTableSlotsAnew)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
