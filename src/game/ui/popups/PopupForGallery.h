#pragma once
#include <vector>

#include "engine/bus/MessageBus.h"
#include "game/core/Items.h"
#include "game/ui/popups/PopupBase.h"

namespace Kesto::UI {

class GalleryGridView;

// The gallery: the rug pictures of the levels and the tool skins, one grid per item type
// behind a row of tabs. Tapping an owned skin equips it. Closing clears the "ART" badge.
class PopupForGallery : public PopupBase {
public:
    std::vector<GalleryGridView*> gridViews;   // in tab order

    void Initialize() override;
    void WillOpen() override;
    void OnClosed() override;

private:
    void OnTabButtonChanged(Engine::Message& message);
    void OnGun(Engine::Message& message);
    void OnScissors(Engine::Message& message);
    void OnShaver(Engine::Message& message);
    void OnTapped(int idx, Item::Types type);

    Engine::Connection tabListener_, gunListener_, scissorsListener_, shaverListener_;
};

}  // namespace Kesto::UI
