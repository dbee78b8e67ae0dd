#pragma once
#include <functional>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Runtime.h"
#include "engine/core/Signal.h"

namespace Engine {

// One finger on the screen. Positions are screen pixels, origin bottom-left, y up.
struct Finger {
    int index = 0;                  // 0 for the first finger (the mouse in a window)
    bool active = false;            // touching the screen now
    bool overUi = false;            // over an active UI element that catches touches
    bool startedOverUi = false;     // it was over the UI when it went down
    bool down = false;              // went down during this frame's input phase
    bool up = false;                // went up during this frame's input phase
    glm::vec2 screenPosition{0.f};
    glm::vec2 lastScreenPosition{0.f};   // where it was at the previous input phase
    glm::vec2 startScreenPosition{0.f};  // where it went down
    double downTime = 0.0;               // runtime time when it went down

    glm::vec2 ScreenDelta() const { return screenPosition - lastScreenPosition; }
};

// The fingers and their global down/up events. Runs in the input phase on the raw
// pointer events of the frame, in their order. For each event the UI handler runs
// first (presses and clicks), then the finger-down or finger-up event fires.
//
// The current fingers are those touching, plus those lifted during this frame
// (active == false); a lifted finger leaves the list at the next input phase.
// With multi-touch off only one finger is tracked: the first to go down while none
// is touching becomes finger 0, and other fingers are ignored until it lifts.
// Switching it off lifts every other finger (finger-up fires for each).
class Touch {
public:
    explicit Touch(Runtime& runtime);
    ~Touch();
    Touch(const Touch&) = delete;
    Touch& operator=(const Touch&) = delete;

    static Touch& Of(Runtime& runtime) { return runtime.Service<Touch>(); }

    // Handlers receive the finger; the reference stays valid while the finger is current.
    Signal<Finger&> fingerDown;
    Signal<Finger&> fingerUp;

    const std::vector<Finger*>& Fingers() const { return current_; }
    Finger* FindFinger(int index) const;
    // The fingers that are touching, in index order, optionally skipping those that started over the UI.
    std::vector<Finger*> ActiveFingers(bool ignoreStartedOverUi = false) const;

    // The UI toolkit's question: is an active element that catches touches under this point?
    void SetOverUiTest(std::function<bool(glm::vec2 screen)> test) { overUiTest_ = std::move(test); }
    bool IsOverUi(glm::vec2 screen) const { return overUiTest_ && overUiTest_(screen); }
    // The UI toolkit's presses and clicks: called with each raw event (and its finger)
    // before the finger events fire for it.
    using UiHandler = std::function<void(const PointerEvent& event, const Finger& finger)>;
    void SetUiHandler(UiHandler handler) { uiHandler_ = std::move(handler); }

    // While on, the fingers drive the UI only (a pause over the game): no finger events fire
    // and no finger is current. Turning it on lifts the fingers touching then (finger-up fires
    // for each, unless its finger-down has not fired yet: a press that turned it on from the
    // UI handler is the UI's alone). A finger that went down while it was on stays the UI's
    // until it lifts, also once it is off again.
    void SetUiOnly(bool on);
    bool UiOnly() const { return uiOnly_; }

    // The input phase; called by the runtime's hook.
    void ProcessFrame();

private:
    Finger* Acquire(int index);
    int MapIndex(const PointerEvent& e);   // -1: ignored
    void Handle(const PointerEvent& e);
    void HandleForUi(const PointerEvent& e, int index);
    bool HeldByUi(int index) const;
    bool Held(int index) const;

    Runtime& runtime_;
    Runtime::HookId hook_;
    std::vector<std::unique_ptr<Finger>> fingers_;   // storage, reused
    std::vector<Finger*> current_;                    // by index
    std::function<bool(glm::vec2)> overUiTest_;
    UiHandler uiHandler_;
    int singleRawFinger_ = -1;   // multi-touch off: the raw finger that is finger 0
    bool uiOnly_ = false;
    std::vector<int> uiFingers_;      // finger indices that drive the UI only until they lift
    Finger* pendingDown_ = nullptr;   // the finger whose down is being handled, not fired yet
    bool pendingTaken_ = false;       // ... and the UI took it while handling that down
    Finger uiFinger_;                 // what the UI handler sees of a finger of its own
};

}  // namespace Engine
