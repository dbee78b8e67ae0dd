/*
 * Wires a popup's close button and handles a close from inside. Hide only announces the closing
 * for the next update but runs OnClosed at once, so that work is done before the stack pops the
 * popup.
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
    // The earlier listener goes first, or one tap would run Hide twice.
    if (closeHandler_ && !closeButtonLife_.expired()) closeButton->OnClick().RemoveListener(*closeHandler_);
    closeButtonLife_ = closeButton->LifeToken();
    closeHandler_ = closeButton->OnClick().AddListener([this] { Hide(); });
}

void PopupBase::Hide() {
    SoundAndHapticManager::OnButtonTapped();
    Engine::MessageBus::Of(GetRuntime()).SendNextUpdate(Events::POPUP_CLOSED, Object().Name());
    OnClosed();
}

void PopupBase::OnClosed() {
    if (GameDirector* director = GameDirector::Instance()) director->ShowVideoAd(nullptr);
}

void PopupBase::OnDestroy() {
    // The button may go first when the whole popup is destroyed with its scene.
    if (closeButton && !closeButtonLife_.expired()) closeButton->OnClick().RemoveAllListeners();
}

}  // namespace Kesto::UI
