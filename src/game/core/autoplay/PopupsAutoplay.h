#pragma once
#include <string>
#include <vector>

#include "game/core/autoplay/AutoplayPart.h"

namespace Engine {
class SceneObject;
}

namespace Kesto {

// The hub's popups, as a player goes through them once per visit after the greeting: a popup
// that opened by itself (the daily bonus on a new day) is looked at and closed; then each of
// the four hub buttons is tapped in turn, the gallery switches to its second tab, the shop
// buys the first table whose price shows in white, and each popup is closed with its close
// button.
class PopupsAutoplay {
public:
    // The scene was loaded: start the visit again.
    void Begin();
    // One frame; true while the popups still have something to do (the hub waits for it).
    bool Play(AutoplayHand& hand);

    // The popups opened by the hub buttons, in order.
    static const std::vector<std::string>& Visits();

private:
    bool InPopup(AutoplayHand& hand, Engine::SceneObject& popup);
    bool BuyATable(AutoplayHand& hand, Engine::SceneObject& shop);

    int wait_ = 0;            // frames before the next action
    size_t next_ = 0;         // the next popup to visit
    std::string opened_;      // the popup this part opened (empty: none, or one that opened by itself)
    bool acted_ = false;      // the opened popup's own action is done
};

}  // namespace Kesto
