#include "game/level/steps/DrawStep.h"

#include "engine/async/Scheduler.h"
#include "game/level/LevelManager.h"
#include "game/ui/hud/GuiManager.h"

namespace Kesto::Steps {

Engine::Task<> DrawStep::Initialize() {
    if (!pen) throw std::logic_error("draw step without a marker");
    pen->onFinishedCallback = [this] { terminate_ = Terminate(); };
    co_await pen->Initialize();
}

void DrawStep::AutoRun() {
    StepBase::AutoRun();
    if (LevelManager* level = LevelManager::Instance()) level->ShowProjection();
    if (UI::Hud* hud = UI::CurrentHud()) hud->ShowTapAndHold(true);
    auto& touch = Engine::Touch::Of(GetRuntime());
    if (touchId_ == 0)
        touchId_ = touch.fingerDown.Subscribe([this](Engine::Finger& f) { OnUserTouchedScreen(f); }, LifeToken());
}

void DrawStep::OnUserTouchedScreen(Engine::Finger&) {
    Engine::Touch::Of(GetRuntime()).fingerDown.Unsubscribe(touchId_);
    touchId_ = 0;
    pen->ShowStartPoint();
    if (UI::Hud* hud = UI::CurrentHud()) {
        hud->ShowTapAndHold(false);
        if (hud->StepProgressBar()) hud->StepProgressBar()->CleanUp();
    }
}

void DrawStep::ShowOutline() {
    LevelManager* level = LevelManager::Instance();
    if (level && level->WoodFrame() && level->WoodFrame()->Burlap()) level->WoodFrame()->Burlap()->Clear();
    if (level) level->ShowPerfectOutline();
}

void DrawStep::RestoreFinished() { ShowOutline(); }

Engine::Task<> DrawStep::WillTerminate() {
    ShowOutline();
    LevelManager* level = LevelManager::Instance();
    co_await Engine::Seconds(1.0);
    if (level && level->WorldSpaceUi()) level->WorldSpaceUi()->LikeIt();
    co_await StepBase::WillTerminate();
}

void DrawStep::OnDestroy() {
    if (touchId_ != 0) Engine::Touch::Of(GetRuntime()).fingerDown.Unsubscribe(touchId_);
    touchId_ = 0;
}

}  // namespace Kesto::Steps
