/*
 * Draws the switch from its stored setting, then lets each tap flip isOn and redraw through On.
 */
#include "game/ui/popups/ToggleBase.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/UiButton.h"
#include "game/services/SoundAndHapticManager.h"

namespace Kesto::UI {

void ToggleBase::Initialize() {
    On(GetCurrentStatus());
    if (!handleButton) return;
    click_ = handleButton->OnClick().Listen([this] { ToggleStatus(); }, LifeToken());
}

void ToggleBase::On(bool value) {
    // Without a knob the button's own image moves and changes sprite; with neither, the track and
    // isOn still follow the value.
    Engine::UiImage* shown = knob ? knob : handleButton ? handleButton->Object().GetComponent<Engine::UiImage>() : nullptr;
    if (shown) {
        shown->Object().transform.SetLocalPosition(value ? onPos : offPos);
        shown->SetSprite(handles[value ? 1 : 0]);
    }
    if (backgroundImage) backgroundImage->SetSprite(backgrounds[value ? 1 : 0]);
    isOn = value;
}

void ToggleBase::ToggleStatus() {
    On(!isOn);
    SoundAndHapticManager::OnButtonTapped();
}

}  // namespace Kesto::UI
