/*
 * Fills a row with pooled buttons, then slides the panel up for a colour and away after the pick.
 * Initialize has to run before Show, which marks one of the gathered buttons as pickable. That
 * button's tap comes back through OnTap, which starts the slide out; wrong taps and taps on the
 * guard end in Hint. The two slides are coroutines sharing slide_, a counter that tells an older
 * one it has been replaced.
 */
#include "game/ui/hud/YarnSelector.h"

#include <algorithm>

#include "engine/async/Scheduler.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Touch.h"
#include "engine/ui/ScrollView.h"
#include "game/core/GeneralPool.h"
#include "game/ui/hud/GuiManager.h"

namespace Kesto::UI {

void YarnSelector::Initialize(const std::vector<glm::vec4>& colors) {
    yarnButtons.clear();
    GeneralPool* pool = GeneralPool::Instance();
    if (guardImage)
        if (auto* guardButton = guardImage->Object().GetComponent<Engine::UiButton>())
            guardTap_ = guardButton->OnClick().Listen([this] { Hint(); }, LifeToken());
    if (!pool || !container) return;
    const float pitch = yarnButtonSize.x + interval;
    for (size_t i = 0; i < colors.size(); ++i) {
        Engine::Transform& t = pool->Spawn(GeneralPool::YarnButton);
        t.SetParent(&container->GetTransform(), false);
        auto* button = t.Object().GetComponent<YarnButton>();
        if (auto* rect = t.Object().GetComponent<Engine::LayoutRect>()) {
            rect->SetAnchoredPosition({static_cast<float>(i) * pitch, 0.f});
            rect->SetSizeDelta(yarnButtonSize);
        }
        // Such an object keeps its place in the row but is not listed, so a position in
        // yarnButtons need not equal the colour index; Show compares Index() instead.
        if (!button) continue;
        button->Initialize(static_cast<int>(i), colors[i], [this] { OnTap(); }, [this] { Hint(); });
        yarnButtons.push_back(button);
    }
    const float n = static_cast<float>(colors.size());
    // n buttons have n - 1 gaps: 3 colours give 3 * 256 + 2 * 24 = 816. The max keeps an empty
    // list at 0 instead of -24.
    container->SetSizeDelta({n * yarnButtonSize.x + std::max(0.f, n - 1.f) * interval, 0.f});
}

void YarnSelector::Show(int index) {
    if (index == prevIndex) return;
    if (canvasGroup) canvasGroup->SetAlpha(1.f);
    if (guardImage) guardImage->SetRaycastTarget(true);
    prevIndex = index;
    // The right yarn picks from the first frame: a tap while the panel still rises is no less meant.
    for (YarnButton* b : yarnButtons) b->IsInteractable(b->Index() == index);
    if (container) {
        // Indices 0 and 1 go to the row's start, those above 3 a full row width to the left, and 2
        // and 3 leave the row where it was.
        if (index < 2) container->SetAnchoredPosition({0.f, 0.f});
        else if (index > 3) container->SetAnchoredPosition({-container->SizeDelta().x, 0.f});
        // The viewport keeps the row inside it, so "as far as it goes" ends at the row's end.
        if (Engine::SceneObject* viewport = container->Object().Parent())
            if (auto* scroll = viewport->GetComponent<Engine::ScrollView>()) scroll->ScrollBy({0.f, 0.f});
    }
    slideRoutine_ = ShowUi();
}

float YarnSelector::PanelHeight() const { return scrollView ? scrollView->SizeDelta().y : 0.f; }

void YarnSelector::PanelY(float y) {
    if (scrollView) scrollView->SetAnchoredPosition({0.f, y});
}

Engine::Routine YarnSelector::ShowUi() {
    const int slide = ++slide_;
    float elapsed = 0.f;
    while (elapsed < animLength) {
        const float h = PanelHeight();
        const float t = std::clamp(elapsed / animLength, 0.f, 1.f);
        // Runs from -h, to targetY: with a height of 300 and a target of 180 it starts at -300 and
        // is at -60 halfway.
        PanelY((targetY + h) * t - h);
        elapsed += GetRuntime().DeltaTime();
        co_await Engine::NextFrame();
        if (slide != slide_) co_return;
    }
    // The loop ends before t reaches 1, so the exact end position is set here.
    PanelY(targetY);
}

void YarnSelector::Hint() {
    for (YarnButton* b : yarnButtons)
        if (b->IsInteractable()) b->Beckon();
}

void YarnSelector::OnTap() {
    // Released at the tap, not at the end of the slide, so the frame can be touched while the
    // panel still sinks.
    if (guardImage) guardImage->SetRaycastTarget(false);
    if (Hud* hud = CurrentHud()) hud->Description("");
    slideRoutine_ = HideUi();
}

Engine::Routine YarnSelector::HideUi() {
    const int slide = ++slide_;
    float elapsed = 0.f;
    while (elapsed < animLength) {
        const float h = PanelHeight();
        const float t = std::clamp(elapsed / animLength, 0.f, 1.f);
        PanelY(targetY + (-h - targetY) * t);
        elapsed += GetRuntime().DeltaTime();
        co_await Engine::NextFrame();
        if (slide != slide_) co_return;
    }
    PanelY(-PanelHeight());
    // A slide replaced by a newer one returns before this point, so the panel stays visible for
    // the Show that took over.
    if (canvasGroup) canvasGroup->SetAlpha(0.f);
    if (isFirstTime) {
        // A player already holding the frame has found out; the hint would stay up over the tufting.
        const auto& fingers = Engine::Touch::Of(GetRuntime()).Fingers();
        const bool holding = !fingers.empty() && fingers.front()->active;
        if (Hud* hud = CurrentHud(); hud && !holding) hud->ShowTapAndHold(true);
        // Cleared even if the hint was held back, so it is offered after the first completed slide
        // out or not at all.
        isFirstTime = false;
    }
}

}  // namespace Kesto::UI
