#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/bus/MessageBus.h"
#include "engine/core/Component.h"

namespace Engine {
class UiButton;
}

namespace Kesto::UI {

class PopupBase;

// The hub's popup stack. Initialize registers every popup below it under "POPUP_" + its
// object name in upper case and hides it; Show pushes one in front; the top one closes by
// its own button (popped at the next update, on "on_popup_closed") or by a tap on the
// touch guard behind the open popups (popped at once). The back key presses the front
// popup's close button, and the back key is wanted exactly while a popup is open.
class PopupsHolder : public Engine::Component {
public:
    Engine::UiButton* touchGuard = nullptr;       // full screen, active while a popup is open
    std::vector<PopupBase*> popupStack;           // back() is the popup in front
    std::map<std::string, PopupBase*> popupRefsDict;

    // The popup in front, or nullptr.
    PopupBase* currentPopup() const { return popupStack.empty() ? nullptr : popupStack.back(); }

    void Initialize();
    // Opens the popup registered for popupType (any letter case); nothing when it is the
    // one in front already or when no popup has that name.
    void Show(const std::string& popupType);

    static std::string KeyOf(const std::string& popupName);

protected:
    void OnDestroy() override;

private:
    void ClosePeek();
    void OnPopupClosed(Engine::Message& message);
    void OnBackPressed(Engine::Message& message);
    void StackChanged();
    void LogStack() const;

    Engine::Connection closedListener_;
    Engine::Connection backListener_;
    Engine::Connection guardClick_;   // a second Initialize does not wire the guard twice
};

}  // namespace Kesto::UI
