/*
 * Plays the hub as a sequence: wait for the greeting, let the popup visitor finish, then tap
 * start. Play makes one decision per frame and returns early while the finger is down or a pause
 * is running. While PopupsAutoplay reports true it owns the frame, and it in turn uses OpenPopup
 * from here to find what is in front.
 */
#include "game/core/autoplay/HubAutoplay.h"

#include "engine/core/SceneObject.h"
#include "engine/fx/AnimationController.h"
#include "game/core/autoplay/AutoplayHand.h"

namespace Kesto {

void HubAutoplay::Begin() {
    greeted_ = false;
    wait_ = 0;
    popups_.Begin();
}

Engine::SceneObject* HubAutoplay::OpenPopup(const AutoplayHand& hand) {
    Engine::SceneObject* holder = hand.Visible("PopupsHolder");
    if (!holder) return nullptr;
    // Later popups lie in front; the guard behind them is no popup.
    Engine::SceneObject* front = nullptr;
    // No break here: the last active child wins, since later children are drawn in front.
    for (Engine::SceneObject* child : holder->Children())
        if (child->ActiveInHierarchy() && child->Name() != "TouchGuard") front = child;
    return front;
}

void HubAutoplay::Play(AutoplayHand& hand) {
    if (hand.IsDown()) return;
    // The pause counts only frames with the finger up; a value of 12 skips twelve such frames and
    // acts on the thirteenth.
    if (wait_ > 0) {
        --wait_;
        return;
    }
    if (!greeted_) {
        // The customer on show waves hello; until then the start button does nothing.
        Engine::SceneObject* customers = hand.Visible("Customer");
        if (!customers) return;
        for (Engine::SceneObject* c : customers->Children())
            if (auto* anim = c->GetComponent<Engine::AnimationController>();
                anim && c->ActiveInHierarchy() && anim->CurrentState() == "Greeting")
                greeted_ = true;
        if (!greeted_) return;
        wait_ = kLookFrames;
        return;
    }
    // The start button is reached only after this returns false, with every visit made and no
    // popup open.
    if (popups_.Play(hand)) return;
    if (Engine::SceneObject* popup = OpenPopup(hand)) {
        if (Engine::SceneObject* close = popup->Find("CloseButton"))
            if (auto at = hand.TappableUi(*close); at && hand.Tap(*at)) wait_ = kLookFrames;
        return;
    }
    if (auto start = hand.TappableUi("StartButton")) hand.Tap(*start);
}

}  // namespace Kesto
