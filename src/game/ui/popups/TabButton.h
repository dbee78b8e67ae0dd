#pragma once
#include <memory>
#include <string>

#include "engine/bus/MessageBus.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "game/core/Items.h"

namespace Engine {
class UiButton;
}

namespace Kesto::UI {

// One tab of a popup's row of tabs. A tap sends eventName with the tab's index at once;
// every tab of the row hears it, highlights itself when the index is its own and then
// clears the new-item badge of its type.
class TabButton : public Engine::Component {
public:
    Engine::UiButton* button = nullptr;
    Engine::SceneObject* focus = nullptr;   // shown on the selected tab
    int index = 0;                          // the index of its grid in the popup
    std::string eventName;                  // "on_gallery_tab" or "on_shop_tab"
    Engine::SceneObject* badge = nullptr;
    Item::Types type = Item::Types::GOLD;

protected:
    void OnCreate() override;
    void OnEnable() override;

private:
    void OnClick(Engine::Message& message);

    Engine::Connection listener_;
    Engine::Connection click_;
};

}  // namespace Kesto::UI
