// Layout and draw-list cost of a full popup: a scroll view with a grid of 40 slots, each an
// image, a thumbnail, a label, a badge and a button, over a panel with a title and a close button.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"

using namespace Engine;

namespace {

// The scene that each benchmark builds afresh. The click handlers capture this, so a Popup has to
// stay at the address where it was built. Members are destroyed in reverse order, so the
// connections in taps go before the runtime that owns the buttons.
struct Popup {
    std::unique_ptr<Runtime> runtime = std::make_unique<Runtime>();
    // Borrowed pointers in slot order; the objects behind them belong to the runtime's scene.
    std::vector<TextLabel*> prices;
    int clicks = 0;
    std::vector<Connection> taps;

    explicit Popup(int slots) {
        runtime->GetScreen().Resize(1080, 1920);
        SceneManager& s = runtime->Scenes();
        // These two textures serve all the slots, so raising the slot count adds quads but no
        // textures.
        auto thumb = std::make_shared<Texture>("thumb", 128, 128, glm::u8vec4(200, 100, 50, 255));
        auto frame = std::make_shared<Texture>("frame", 64, 64, glm::u8vec4(255));
        // Gives each object its LayoutRect at once, which is why the code below uses
        // GetComponent<LayoutRect>() without a null check.
        auto rect = [&](const char* name, SceneObject* parent) {
            SceneObject* o = s.CreateObject(name, parent);
            o->AddComponent<LayoutRect>();
            return o;
        };
        // Kept in a named local so that it lasts until the constructor returns, spanning every
        // object created below.
        auto build = s.Build();
        SceneObject* canvas = s.CreateObject("Canvas");
        canvas->AddComponent<UiCanvas>();
        SceneObject* popup = rect("Popup", canvas);
        popup->GetComponent<LayoutRect>()->Place({.5f, .5f}, {.5f, .5f}, {0, 0}, {1000, 1700});
        popup->AddComponent<CanvasGroup>();
        popup->AddComponent<UiImage>()->SetTexture(frame);
        SceneObject* title = rect("Title", popup);
        title->GetComponent<LayoutRect>()->Place({.5f, 1}, {.5f, 1}, {0, -20}, {800, 100});
        title->AddComponent<TextLabel>()->SetText("Gallery");
        SceneObject* close = rect("Close", popup);
        close->GetComponent<LayoutRect>()->Place({1, 1}, {1, 1}, {-10, -10}, {100, 100});
        close->AddComponent<UiImage>();
        close->AddComponent<UiButton>();
        SceneObject* view = rect("Scroll", popup);
        view->GetComponent<LayoutRect>()->Place({.5f, .5f}, {.5f, .5f}, {0, -50}, {920, 1400});
        view->AddComponent<UiImage>()->SetColor({0, 0, 0, 0.2f});
        auto* scroll = view->AddComponent<ScrollView>();
        SceneObject* content = rect("Content", view);
        auto* cr = content->GetComponent<LayoutRect>();
        cr->SetAnchors({0, 1}, {1, 1});
        cr->SetPivot({.5f, 1});
        auto* grid = content->AddComponent<GridLayout>();
        grid->SetColumns(3);
        grid->SetCellSize({280, 320});
        grid->SetSpacing({20, 20});
        // Rounds up to whole rows of three: 40 slots give 42 / 3 = 14 rows, 120 give 40.
        const int rows = (slots + 2) / 3;
        // A row takes 340, the 320 cell plus 20 spacing, so 40 slots make the content 14 * 340 =
        // 4760 tall inside a view of 1400. Change this figure together with the cell size or
        // spacing.
        cr->SetSizeDelta({0, rows * 340.f});
        scroll->SetContent(cr);
        for (int i = 0; i < slots; ++i) {
            SceneObject* slot = rect("Slot", content);
            slot->AddComponent<UiImage>()->SetTexture(frame);
            taps.push_back(slot->AddComponent<UiButton>()->OnClick().Listen([this] { ++clicks; }));
            SceneObject* t = rect("Thumbnail", slot);
            t->GetComponent<LayoutRect>()->Place({.5f, .6f}, {.5f, .5f}, {0, 0}, {200, 200});
            auto* ti = t->AddComponent<UiImage>();
            ti->SetTexture(thumb);
            // The thumbnail lies over the slot's button, so it is left out of hit testing, as is
            // the badge below.
            ti->SetRaycastTarget(false);
            SceneObject* l = rect("Price", slot);
            auto* lr = l->GetComponent<LayoutRect>();
            lr->SetAnchors({0, 0}, {1, 0});
            lr->SetPivot({.5f, 0});
            lr->SetSizeDelta({-20, 60});
            auto* label = l->AddComponent<TextLabel>();
            label->SetText(std::to_string(250 * (i + 1)));
            label->SetFontSize(44);
            prices.push_back(label);
            SceneObject* b = rect("Badge", slot);
            b->GetComponent<LayoutRect>()->Place({1, 1}, {1, 1}, {-8, -8}, {48, 48});
            auto* bi = b->AddComponent<UiImage>();
            bi->SetColor({1, 0, 0, 1});
            bi->SetRaycastTarget(false);
        }
    }
    UiSystem& Ui() { return runtime->Service<UiSystem>(); }
};

void BM_PopupGridLayoutAndDrawList(benchmark::State& state) {
    Popup p(static_cast<int>(state.range(0)));
    p.Ui().Rebuild();   // rasters the glyphs once
    for (auto _ : state) {
        p.Ui().Rebuild();
        benchmark::DoNotOptimize(p.Ui().DrawList().QuadCount());
    }
    // Read after the loop, so the counters describe the last rebuild and cost no measured time.
    state.counters["quads"] = static_cast<double>(p.Ui().DrawList().QuadCount());
    state.counters["layers"] = static_cast<double>(p.Ui().DrawList().Layers().size());
}
BENCHMARK(BM_PopupGridLayoutAndDrawList)->Arg(40)->Arg(120)->Unit(benchmark::kMicrosecond);

void BM_PopupGridNewPrices(benchmark::State& state) {
    // Every label changes each frame: text layout again (glyphs already in the atlas).
    Popup p(40);
    p.Ui().Rebuild();
    int n = 0;
    for (auto _ : state) {
        ++n;
        // With n = 1 the labels read 100 to 139, with n = 50 they read 0 to 39, and then the cycle
        // repeats. Each label differs from its previous text on every pass, so no SetText call
        // repeats a value. The starting prices, 250 to 10000, already use all ten digits.
        for (size_t i = 0; i < p.prices.size(); ++i) p.prices[i]->SetText(std::to_string(100 * (n % 50) + i));
        p.Ui().Rebuild();
        benchmark::DoNotOptimize(p.Ui().DrawList().QuadCount());
    }
}
BENCHMARK(BM_PopupGridNewPrices)->Unit(benchmark::kMicrosecond);

void BM_PopupGridOverUiQuery(benchmark::State& state) {
    // The touch layer asks this for each finger event and once per held finger per frame.
    Popup p(40);
    p.Ui().Rebuild();
    bool over = false;
    for (auto _ : state) {
        // Folding each answer into over makes every query count towards a used result; the final
        // value means nothing. The point is near the middle of the 1080 by 1920 screen, inside the
        // popup.
        over ^= p.Ui().IsOverUi({540, 900});
        benchmark::DoNotOptimize(over);
    }
}
BENCHMARK(BM_PopupGridOverUiQuery)->Unit(benchmark::kMicrosecond);

void BM_PopupGridFrame(benchmark::State& state) {
    // A whole headless frame with the popup up and a finger dragging the list.
    Popup p(40);
    // One frame runs before the finger lands, so the press meets a popup that has already been
    // through a tick.
    p.runtime->Tick(1.f / 60.f);
    float y = 600.f;
    p.runtime->Pointer().Down({540, y});
    for (auto _ : state) {
        // The finger moves 4 per frame from 600 up to 1204, since 1200 itself is not yet past the
        // limit, then jumps back to 600 without lifting: a cycle of 152 frames.
        y = y > 1200.f ? 600.f : y + 4.f;
        p.runtime->Pointer().Move({540, y});
        p.runtime->Tick(1.f / 60.f);
    }
    state.counters["quads"] = static_cast<double>(p.Ui().DrawList().QuadCount());
}
BENCHMARK(BM_PopupGridFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
