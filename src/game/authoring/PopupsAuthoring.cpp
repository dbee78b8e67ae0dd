/*
 * Builds the holder that covers the canvas, with a dimming touch guard and the four popups as its
 * children, and returns it with only the guard's button filled in.
 */
#include "engine/ui/LayoutRect.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "game/authoring/Pictures.h"
#include "game/authoring/PopupAuthoring.h"
#include "game/ui/popups/PopupsHolder.h"

namespace Kesto::PopupAuthoring {

UI::PopupsHolder* BuildPopups(Engine::SceneManager& s, Engine::SceneObject* canvas) {
    Engine::SceneObject* holderObject = s.CreateObject("PopupsHolder", canvas);
    holderObject->AddComponent<Engine::LayoutRect>()->Stretch();
    auto* holder = holderObject->AddComponent<UI::PopupsHolder>();

    // First child, so it lies behind the popups: it dims the hub and takes the taps beside them.
    Engine::SceneObject* guard = s.CreateObject("TouchGuard", holderObject);
    guard->AddComponent<Engine::LayoutRect>()->Stretch();
    guard->AddComponent<Engine::UiImage>()->SetColor(Pictures::Rgb(30, 20, 24, 150));
    holder->touchGuard = guard->AddComponent<Engine::UiButton>();
    // The guard is a button only to notice taps; without this its dimming could change when
    // pressed.
    holder->touchGuard->SetTransition(Engine::UiButton::Transition::None);

    // Must come after the guard, and their order is also the order in which the popups overlap.
    BuildSettingsPopup(s, holderObject);
    BuildGalleryPopup(s, holderObject);
    BuildShopPopup(s, holderObject);
    BuildDailyBonusPopup(s, holderObject);
    return holder;
}

}  // namespace Kesto::PopupAuthoring
