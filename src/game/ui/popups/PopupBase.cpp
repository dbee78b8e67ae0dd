/*
 * Gives popups their shared closing path, split between a message for the stack and the OnClosed
 * hook.
 */
#include "game/ui/popups/PopupBase.h"

#include "engine/bus/MessageBus.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/UiButton.h"
#include "game/core/Events.h"
#include "game/core/GameDirector.h"
#include "game/services/SoundAndHapticManager.h"

namespace Kesto::UI {

void PopupBase::Initialize() {
    if (!closeButton) return;
    close_ = closeButton->OnClick().Listen([this] { Hide(); }, LifeToken());
}

void PopupBase::Hide() {
    SoundAndHapticManager::OnButtonTapped();
    Engine::MessageBus::Of(GetRuntime()).SendNextUpdate(Events::POPUP_CLOSED, Object().Name());
    // Virtual, so an override such as the gallery's can clear its badge before the advert is asked
    // for.
    OnClosed();
}

void PopupBase::OnClosed() {
    if (GameDirector* director = GameDirector::Instance()) director->ShowVideoAd(nullptr);
}

}  // namespace Kesto::UI
