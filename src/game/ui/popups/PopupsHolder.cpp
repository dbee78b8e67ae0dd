#include "game/ui/popups/PopupsHolder.h"

#include <cctype>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/BackKey.h"
#include "engine/ui/UiButton.h"
#include "game/core/Events.h"
#include "game/ui/popups/PopupBase.h"

namespace Kesto::UI {

std::string PopupsHolder::KeyOf(const std::string& popupName) {
    std::string key = "POPUP_";
    for (char c : popupName) key += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return key;
}

void PopupsHolder::Initialize() {
    popupStack.clear();
    popupRefsDict.clear();
    for (PopupBase* popup : Object().GetComponentsInChildren<PopupBase>(false)) {
        popup->Initialize();
        const std::string key = KeyOf(popup->Object().Name());
        // Two names that differ only in case would make one popup unreachable.
        if (!popupRefsDict.emplace(key, popup).second)
            Engine::Log::Error("PopupsHolder: two popups share the key " + key + "; keeping the first");
        popup->Object().SetActive(false);
    }
    if (touchGuard) {
        touchGuard->Object().SetActive(false);
        guardClick_ = touchGuard->OnClick().Listen([this] { ClosePeek(); }, LifeToken());
    }
    closedListener_ = Engine::MessageBus::Of(GetRuntime()).Listen(Events::POPUP_CLOSED, [this](Engine::Message& m) {
        OnPopupClosed(m);
    }, LifeToken());
    backListener_ = Engine::MessageBus::Of(GetRuntime()).Listen(Engine::BackKey::kPressed, [this](Engine::Message& m) {
        OnBackPressed(m);
    }, LifeToken());
    StackChanged();
}

void PopupsHolder::Show(const std::string& popupType) {
    const std::string key = KeyOf(popupType);
    // Compared by key, so "shop" does not push the open "Shop" a second time.
    if (!popupStack.empty() && KeyOf(popupStack.back()->Object().Name()) == key) return;
    auto it = popupRefsDict.find(key);
    if (it == popupRefsDict.end()) return;
    PopupBase* popup = it->second;
    popupStack.push_back(popup);
    popup->WillOpen();
    popup->Object().SetActive(true);
    if (touchGuard) touchGuard->Object().SetActive(true);
    StackChanged();
}

void PopupsHolder::ClosePeek() {
    if (popupStack.empty()) {
        Engine::Log::Error("No popup to close?");
        return;
    }
    PopupBase* popup = popupStack.back();
    popupStack.pop_back();
    popup->Object().SetActive(false);
    if (touchGuard) touchGuard->Object().SetActive(!popupStack.empty());
    StackChanged();
    popup->OnClosed();
}

void PopupsHolder::OnPopupClosed(Engine::Message& message) {
    message.handled = true;
    if (popupStack.empty()) {
        Engine::Log::Error("No popup to close?");
        return;
    }
    // A popup pushed since the close was asked for stays in front.
    if (popupStack.back()->Object().Name() != message.Text()) return;
    popupStack.back()->Object().SetActive(false);
    popupStack.pop_back();
    if (touchGuard) touchGuard->Object().SetActive(!popupStack.empty());
    StackChanged();
    LogStack();
}

void PopupsHolder::OnBackPressed(Engine::Message& message) {
    // Back is the front popup's own close button, so it sounds and closes the same way; a
    // popup without a usable one (mid-animation, say) stays, and with none open back does nothing.
    PopupBase* popup = currentPopup();
    if (!popup || !popup->closeButton || !popup->closeButton->IsUsable()) return;
    message.handled = true;
    popup->closeButton->Click();
}

// Back means something exactly while a popup is open.
void PopupsHolder::StackChanged() { Engine::BackKey::SetWanted(GetRuntime(), !popupStack.empty()); }

void PopupsHolder::LogStack() const {
    std::string line = "stack: ";
    for (auto it = popupStack.rbegin(); it != popupStack.rend(); ++it) {
        if (it != popupStack.rbegin()) line += ", ";
        line += (*it)->Object().Name();
    }
    Engine::Log::Debug(line);
}

void PopupsHolder::OnDestroy() {
    popupRefsDict.clear();
    popupStack.clear();
    StackChanged();
}

}  // namespace Kesto::UI
