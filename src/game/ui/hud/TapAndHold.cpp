/*
 * Alternates two finger objects in a routine started on enable. Disabling clears the flag the loop
 * runs on.
 */
#include "game/ui/hud/TapAndHold.h"

#include "engine/async/Scheduler.h"

namespace Kesto::UI {

void TapAndHold::OnEnable() { tap_ = Tap(); }

void TapAndHold::OnDisable() { isTapping = false; }

Engine::Routine TapAndHold::Tap() {
    if (isTapping) co_await Engine::NextFrame();
    isTapping = true;
    // Tested once per blink, after both intervals: every 1 s with the default.
    while (isTapping) {
        if (fingerDown) fingerDown->SetActive(true);
        if (fingerUp) fingerUp->SetActive(false);
        co_await Engine::Seconds(interval);
        if (fingerDown) fingerDown->SetActive(false);
        if (fingerUp) fingerUp->SetActive(true);
        co_await Engine::Seconds(interval);
    }
}

}  // namespace Kesto::UI
