#pragma once
#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace Kesto::Steps {

// A step of a level (draw, tuft, brush, cut out, shave). The level manager initialises it
// while its object is inactive, activates it and calls AutoRun; the step calls Terminate
// once when its work is done, which wraps up and hands over with "next_step".
class StepBase : public Engine::Component {
public:
    float delayBeforeTerminate = 0.f;
    Engine::Transform* MainTarget = nullptr;

    // Default: completes at the end of the frame.
    virtual Engine::Task<> Initialize();
    virtual void CleanUp() {}
    // Default: curtain up and an interstitial advert; the advert's end lowers the curtain.
    virtual void AutoRun();
    // Puts at once, without animation or sound, what this step leaves in the level when it
    // has run to its end (after Initialize, instead of AutoRun): a level brought back to a
    // later step rebuilds the earlier steps this way. Default: a step that leaves nothing.
    virtual void RestoreFinished() {}
    // Awaits the wrap-up, sends "next_step" at once, then deactivates this step's object.
    Engine::Task<> Terminate();

protected:
    // Default: hides the progress bar, then waits delayBeforeTerminate.
    virtual Engine::Task<> WillTerminate();
};

}  // namespace Kesto::Steps
