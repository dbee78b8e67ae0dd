/*
 * Gives a step its default start and end. AutoRun shows the curtain and lowers it when the advert
 * ends, or at once when there is no director; Terminate runs the wrap-up and then hands over.
 */
#include "game/level/StepBase.h"

#include "engine/async/Scheduler.h"
#include "engine/bus/MessageBus.h"
#include "engine/core/SceneObject.h"
#include "game/core/Events.h"
#include "game/core/GameDirector.h"
#include "game/ui/hud/GuiManager.h"

namespace Kesto::Steps {

Engine::Task<> StepBase::Initialize() { co_await Engine::EndOfFrame(); }

void StepBase::AutoRun() {
    if (UI::Hud* hud = UI::CurrentHud()) hud->ShowCurtain(true);
    GameDirector* director = GameDirector::Instance();
    auto lower = [] {
        // The advert may end after the scene has changed: ask for the HUD again then.
        if (UI::Hud* hud = UI::CurrentHud()) hud->ShowCurtain(false);
    };
    if (director) director->ShowVideoAd(lower);
    else lower();
}

Engine::Task<> StepBase::WillTerminate() {
    if (UI::Hud* hud = UI::CurrentHud())
        if (hud->StepProgressBar()) hud->StepProgressBar()->Hide();
    co_await Engine::Seconds(delayBeforeTerminate);
}

Engine::Task<> StepBase::Terminate() {
    co_await WillTerminate();
    // Sent before this object goes inactive, so the manager has already started the next step by
    // then.
    Engine::MessageBus::Of(GetRuntime()).Send(Events::NEXT_STEP);
    Object().SetActive(false);
}

}  // namespace Kesto::Steps
