/*
 * Turns a fraction into the fill's width and reports a full bar to the step dots through the
 * scene's HUD. Without a HUD only the bar changes.
 */
#include "game/ui/hud/StepProgressBar.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/ui/LayoutRect.h"
#include "game/ui/hud/GuiManager.h"
#include "game/ui/hud/Hud.h"

namespace Kesto::UI {

void StepProgressBar::Percentage(float value) {
    if (value >= 1.f) {
        if (GuiManager* gui = GuiManager::Instance(); gui && gui->Hud())
            if (UI::StepIndicator* indicator = gui->Hud()->StepIndicator()) indicator->PunchCurrent();
    }
    float t = std::clamp(value, 0.f, 1.f);
    percentage_ = t;
    // With the defaults, 0.5 gives -410 + 0.5 * 410 = -205, half the offset gone.
    float width = minSizeDeltaX + t * (maxSizeDeltaY - minSizeDeltaX);
    if (barFill)
        if (auto* rect = barFill->Object().GetComponent<Engine::LayoutRect>()) rect->SetSizeDelta({width, 0.f});
}

void StepProgressBar::CleanUp() {
    Object().SetActive(true);
    Percentage(0.f);
}

void StepProgressBar::Hide() { Object().SetActive(false); }

}  // namespace Kesto::UI
