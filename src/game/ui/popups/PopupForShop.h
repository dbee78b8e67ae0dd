#pragma once
#include <vector>

#include "engine/bus/MessageBus.h"
#include "game/core/Items.h"
#include "game/ui/popups/PopupBase.h"

namespace Kesto::UI {

class ShopGridView;

// The shop: one grid per item type behind a row of tabs. Tapping an affordable table buys
// it with gold; tapping an owned one equips it. Closing clears the "TABLE" badge.
class PopupForShop : public PopupBase {
public:
    std::vector<ShopGridView*> gridViews;   // in tab order

    void Initialize() override;
    void WillOpen() override;
    void OnClosed() override;

private:
    void OnTabButtonChanged(Engine::Message& message);
    void OnTable(Engine::Message& message);
    void OnTapped(int idx, Item::Types type);

    Engine::Connection tabListener_, tableListener_;
};

}  // namespace Kesto::UI
