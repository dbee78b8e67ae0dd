/*
 * Gives the steps their common course and their access to the HUD, the world-space UI and the
 * frame. AutoRun opens a step behind the curtain; Finish starts Terminate, which awaits
 * WillTerminate and then sends NEXT_STEP, the level manager's cue to go on. The UI helpers look
 * their target up anew at each call, so they hold no pointer across a scene change.
 */
#include "game/level/StepBase.h"

#include "engine/async/Scheduler.h"
#include "engine/bus/MessageBus.h"
#include "engine/core/SceneObject.h"
#include "game/core/Events.h"
#include "game/core/GameDirector.h"
#include "game/level/LevelManager.h"
#include "game/ui/hud/GuiManager.h"

namespace Kesto::Steps {

namespace {
UI::StepProgressBar* ProgressBar() {
    UI::Hud* hud = UI::CurrentHud();
    return hud ? hud->StepProgressBar() : nullptr;
}

UI::WorldSpaceUi* WorldUi() {
    LevelManager* level = LevelManager::Instance();
    return level ? level->WorldSpaceUi() : nullptr;
}
}  // namespace

Engine::Task<> StepBase::Initialize() { co_await Engine::EndOfFrame(); }

void StepBase::AutoRun() {
    if (UI::Hud* hud = UI::CurrentHud()) hud->ShowCurtain(true);
    GameDirector* director = GameDirector::Instance();
    auto lower = [] {
        // The advert may end after the scene has changed: ask for the HUD again then.
        if (UI::Hud* hud = UI::CurrentHud()) hud->ShowCurtain(false);
    };
    // Without a director there is no advert to wait for, so the curtain is lowered at once.
    if (director) director->ShowVideoAd(lower);
    else lower();
}

Engine::Task<> StepBase::WillTerminate() {
    if (UI::StepProgressBar* bar = ProgressBar()) bar->Hide();
    co_await Engine::Seconds(delayBeforeTerminate);
}

Engine::Task<> StepBase::Terminate() {
    co_await WillTerminate();
    // Goes out before this object is switched off, so the manager can start the next step first.
    Engine::MessageBus::Of(GetRuntime()).Send(Events::NEXT_STEP);
    Object().SetActive(false);
}

void StepBase::AwaitFirstTouch(std::function<void()> onTouch) {
    press_.Await(*this, [onTouch = std::move(onTouch)](Engine::Finger&) { onTouch(); });
}

void StepBase::InviteToRub(const std::string& tutorialText, std::function<void()> onTouch) {
    ShowInfinityAndFinger(true);
    // Outside the tutorial the empty text clears whatever description was there.
    ShowDescription(LevelManager::isNeedTutorial() ? tutorialText : "");
    // The hints are taken away before onTouch runs, so anything it shows itself is not wiped
    // again.
    AwaitFirstTouch([onTouch = std::move(onTouch)] {
        ShowInfinityAndFinger(false);
        ShowDescription("");
        onTouch();
    });
}

void StepBase::ToolSound(void (*action)(const MasterData::SoundSetting&)) const {
    GameDirector* director = GameDirector::Instance();
    // toolSound_ points to a getter of the sound table; a step constructed without one stays
    // silent.
    if (toolSound_ && director && director->SeAndBgm()) action(((*director->SeAndBgm()).*toolSound_)());
}

void StepBase::ResetProgress() {
    if (UI::StepProgressBar* bar = ProgressBar()) bar->CleanUp();
}

void StepBase::ShowProgress(float share) {
    if (UI::StepProgressBar* bar = ProgressBar()) bar->Percentage(share);
}

void StepBase::ShowDescription(const std::string& text) {
    if (UI::Hud* hud = UI::CurrentHud()) hud->Description(text);
}

void StepBase::ShowTapAndHold(bool show) {
    if (UI::Hud* hud = UI::CurrentHud()) hud->ShowTapAndHold(show);
}

void StepBase::ShowInfinityAndFinger(bool show) {
    if (UI::WorldSpaceUi* ui = WorldUi()) ui->ShowInfinityAndFinger(show);
}

void StepBase::LikeIt() {
    if (UI::WorldSpaceUi* ui = WorldUi()) ui->LikeIt();
}

WoodFrame* StepBase::Frame() {
    LevelManager* level = LevelManager::Instance();
    return level ? level->WoodFrame() : nullptr;
}

}  // namespace Kesto::Steps
