#include <gtest/gtest.h>

#include "engine/ui/LayoutRect.h"
#include "engine/ui/UiButton.h"
#include "game/authoring/OrderScene.h"
#include "game/scenes/SceneFixture.h"
#include "game/ui/popups/PopupBase.h"
#include "game/ui/popups/PopupsHolder.h"

using namespace Kesto;

namespace {

// What a fingertip can land on for a control: its own rectangle, or the clear area that
// widens it, whichever is larger (screen pixels).
glm::vec2 TapSize(const Engine::SceneObject& control) {
    auto size = [](const Engine::SceneObject& o) {
        const auto c = o.GetComponent<Engine::LayoutRect>()->WorldCorners();
        return glm::abs(glm::vec2(c[2]) - glm::vec2(c[0]));
    };
    glm::vec2 best = size(control);
    if (const Engine::SceneObject* area = control.Find("TouchArea")) best = glm::max(best, size(*area));
    return best;
}

TEST(TouchTargetTest, EveryControlOfTheHubAndItsPopupsIsAFingertipWideOnThePhonePage) {
    // A 390 x 844 point phone at three pixels a point: 44 points are 132 pixels.
    Testing::SceneFixture f;
    f.h.Runtime().GetScreen().Resize(1170, 2532);
    f.Boot(kOrderScene);
    f.h.Step(2);
    const float fingertip = 44.f * 3.f;
    auto* popups = f.h.Scenes().FindComponent<UI::PopupsHolder>();
    ASSERT_NE(popups, nullptr);
    int checked = 0;
    for (const char* popup : {"", "Settings", "Shop", "Gallery", "DailyBonus"}) {
        SCOPED_TRACE(*popup ? popup : "the hub");
        if (*popup) popups->Show(popup);
        f.h.Step(2);
        for (Engine::UiButton* b : f.h.Scenes().FindComponents<Engine::UiButton>(true)) {
            if (b == popups->touchGuard || !b->Object().GetComponent<Engine::LayoutRect>()) continue;
            const glm::vec2 size = TapSize(b->Object());
            EXPECT_GE(size.x, fingertip) << b->Object().Name();
            EXPECT_GE(size.y, fingertip) << b->Object().Name();
            ++checked;
        }
        // Closed the way back closes it, so the next popup opens over the hub alone.
        while (UI::PopupBase* open = popups->currentPopup()) {
            open->closeButton->Click();
            f.h.Step(2);
        }
    }
    EXPECT_GT(checked, 20);
}

}  // namespace
