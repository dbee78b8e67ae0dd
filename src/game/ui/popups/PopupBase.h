#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Connection.h"

namespace Engine {
class UiButton;
}

namespace Kesto::UI {

// The base of every popup on the hub's popup stack. The stack calls Initialize once per
// scene load, WillOpen before each opening (while the popup's object is still inactive) and
// OnClosed at each closing; Hide is the popup's own close button.
class PopupBase : public Engine::Component {
public:
    Engine::UiButton* closeButton = nullptr;

    // Wires the close button to Hide.
    virtual void Initialize();
    // Closes from inside: tap sound, "on_popup_closed" with the object's name for the next
    // update (the stack pops it then), and OnClosed at once.
    virtual void Hide();
    // Refreshes the contents before the popup shows. Nothing in the base.
    virtual void WillOpen() {}
    // Asks the director for an interstitial advert.
    virtual void OnClosed();

private:
    Engine::Connection close_;   // a second Initialize does not wire the button twice
};

}  // namespace Kesto::UI
