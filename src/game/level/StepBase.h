#pragma once
#include <functional>
#include <string>

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "game/tools/StepPress.h"

namespace Kesto {
class WoodFrame;
}  // namespace Kesto

namespace Kesto::MasterData {
class SeAndBgmMasterData;
struct SoundSetting;
}  // namespace Kesto::MasterData

namespace Kesto::Steps {

// A step of a level (draw, tuft, brush, cut out, shave). The level manager initialises it
// while its object is inactive, activates it and calls AutoRun; the step calls Finish
// once when its work is done, which wraps up and hands over with "next_step". Beside the
// lifecycle it holds the script the steps share: the wait for the first touch, the tool's
// sound and the HUD's and the world-space UI's parts, each silently absent outside a level.
class StepBase : public Engine::Component {
public:
    // The tool sound's field in the director's sound table.
    using ToolSoundField = const MasterData::SoundSetting& (MasterData::SeAndBgmMasterData::*)() const;

    float delayBeforeTerminate = 0.f;
    Engine::Transform* MainTarget = nullptr;

    explicit StepBase(ToolSoundField toolSound = nullptr) : toolSound_(toolSound) {}

    // Default: completes at the end of the frame.
    virtual Engine::Task<> Initialize();
    virtual void CleanUp() {}
    // Default: curtain up and an interstitial advert; the advert's end lowers the curtain.
    virtual void AutoRun();
    // Puts at once, without animation or sound, what this step leaves in the level when it
    // has run to its end (after Initialize, instead of AutoRun): a level brought back to a
    // later step rebuilds the earlier steps this way. Default: a step that leaves nothing.
    virtual void RestoreFinished() {}
    // The step's word in the page's caption ("Draw", "Tuft", ...); empty for a step without one.
    virtual const char* Word() const { return ""; }
    // Awaits the wrap-up, sends "next_step" at once, then deactivates this step's object.
    Engine::Task<> Terminate();
    // Runs Terminate, held by the step.
    void Finish() { terminate_ = Terminate(); }

protected:
    // Default: hides the progress bar, then waits delayBeforeTerminate.
    virtual Engine::Task<> WillTerminate();

    // Calls onTouch once at the player's first touch (a finger already down counts).
    void AwaitFirstTouch(std::function<void()> onTouch);
    // A rubbing step's invitation: the infinity sign and its finger, with tutorialText as the
    // description in a tutorial, until the first touch; they go then, and onTouch runs.
    void InviteToRub(const std::string& tutorialText, std::function<void()> onTouch);
    // Runs action (play, stop, free) on the tool's sound from the director's table.
    void ToolSound(void (*action)(const MasterData::SoundSetting&)) const;

    static void ResetProgress();
    static void ShowProgress(float share);
    static void ShowDescription(const std::string& text);
    static void ShowTapAndHold(bool show);
    static void ShowInfinityAndFinger(bool show);
    static void LikeIt();
    // The level's wood frame; null outside a level or without one.
    static WoodFrame* Frame();

private:
    ToolSoundField toolSound_;
    StepPress press_;
    Engine::Task<> terminate_;
};

}  // namespace Kesto::Steps
