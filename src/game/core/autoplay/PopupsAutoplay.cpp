/*
 * Walks through the hub's popups one action at a time, pausing between actions so each change can
 * show. Play first deals with whatever popup is in front, and only with none open does it tap the
 * next hub button. InPopup performs the popup's own action once, then closes it. The name of the
 * popup opened here separates it from one that appeared by itself, which is just closed.
 */
#include "game/core/autoplay/PopupsAutoplay.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/TextLabel.h"
#include "game/core/autoplay/HubAutoplay.h"

namespace Kesto {

namespace {
constexpr int kLookFrames = 40;        // time spent looking at a popup before acting
}  // namespace

const std::vector<std::string>& PopupsAutoplay::Visits() {
    static const std::vector<std::string> visits{"Settings", "Gallery", "Shop", "DailyBonus"};
    return visits;
}

void PopupsAutoplay::Begin() {
    wait_ = 0;
    next_ = 0;
    opened_.clear();
    acted_ = false;
}

bool PopupsAutoplay::Play(AutoplayHand& hand) {
    // Returning true while the finger is down keeps the hub from moving on in the middle of a tap.
    if (hand.Busy() || hand.IsDown()) return true;
    if (wait_ > 0) {
        --wait_;
        return true;
    }
    if (Engine::SceneObject* front = HubAutoplay::OpenPopup(hand)) return InPopup(hand, *front);
    if (next_ >= Visits().size()) return false;
    // The index advances before the button is checked, so a missing or covered button uses up its
    // visit and the next name is tried on the following frame.
    const std::string& name = Visits()[next_++];
    // A hub without that button: nothing to visit there.
    if (auto button = hand.TappableUi(name)) {
        hand.Tap(*button);
        Engine::Log::Info("autoplay: " + name + " popup");
        opened_ = name;
        acted_ = false;
        wait_ = kLookFrames;
    }
    return true;
}

// Returns true on every path, so the hub holds back its start tap as long as a popup is open.
bool PopupsAutoplay::InPopup(AutoplayHand& hand, Engine::SceneObject& popup) {
    // What this popup is for, once: a gallery tab, a table the balance covers.
    if (popup.Name() == opened_ && !acted_) {
        // Marked done before trying, so a tab or table that cannot be tapped is not attempted
        // again and the popup still gets closed.
        acted_ = true;
        wait_ = kLookFrames;
        if (popup.Name() == "Gallery") {
            if (Engine::SceneObject* tab = popup.Find("Panel/Tabs/Tab_GUN"))
                if (auto at = hand.TappableUi(*tab)) hand.Tap(*at);
            return true;
        }
        // When nothing can be bought, control falls through and the shop may be closed in this
        // same frame.
        if (popup.Name() == "Shop" && BuyATable(hand, popup)) return true;
    }
    Engine::SceneObject* close = popup.Find("Panel/CloseButton");
    if (auto at = close ? hand.TappableUi(*close) : std::nullopt) {
        hand.Tap(*at);
        if (popup.Name() == opened_) opened_.clear();
        // Half the usual look, 20 frames, gives the popup time to go before the front one is
        // examined again.
        wait_ = kLookFrames / 2;
    }
    return true;
}

bool PopupsAutoplay::BuyATable(AutoplayHand& hand, Engine::SceneObject& shop) {
    Engine::SceneObject* grid = shop.Find("Panel/Grid_TABLE/Content");
    if (!grid || !grid->ActiveInHierarchy()) return false;
    // A price in white beside a coin is one the balance covers; red is out of reach.
    for (Engine::SceneObject* slot : grid->Children()) {
        Engine::SceneObject* price = slot->Find("Button/Price");
        Engine::SceneObject* coin = slot->Find("Button/Price/Coin");
        // A slot without an active price and its coin is passed over.
        if (!price || !coin || !price->ActiveInHierarchy() || !coin->ActiveSelf()) continue;
        auto* label = price->GetComponent<Engine::TextLabel>();
        // Green tells the two colours apart: white has 1 and passes, pure red has 0 and is
        // skipped.
        if (!label || label->Color().g < 0.5f) continue;
        // A slot that is off screen or covered does not end the search; the next affordable one is
        // tried.
        if (auto at = hand.TappableUi(*slot->Find("Button"))) {
            hand.Tap(*at);
            Engine::Log::Info("autoplay: buying the table priced " + label->Text());
            return true;
        }
    }
    return false;
}

}  // namespace Kesto
